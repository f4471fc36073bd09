/*
 * Builds the ad settings from JSON text, starting from the defaults and replacing them one key at
 * a time, so that each key stands or falls by itself. Load reads the file and passes its text to
 * Parse with the path as the name for error lines. Problems go to the log and are not returned to
 * the caller.
 */
#include "Platform/Services/AdSettings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Platform/Core/AssetFields.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TextFile.h"

namespace {
using nlohmann::json;

// A key that is there and won't do keeps its default, with an error line.
void UseDefault(const AssetFields& r, std::string_view key, std::string_view problem) {
    Log::Error(r.Message(key, problem) + "; the default is used");
}

// The caller passes out holding its default, and a missing key leaves it so without a log line.
// The value gets a checker of its own, so the error text concerns this key alone.
void ReadId(AssetFields& r, const json& j, const char* key, std::string& out) {
    const json* v = AssetFields::Member(j, key);
    if (!v) return;
    AssetFields check{""};
    if (check.NonEmptyString(*v, "", out)) return;
    UseDefault(r, key, check.Error());
}
}  // namespace

AdSettings AdSettings::Parse(std::string_view text, std::string_view source) {
    AdSettings s;
    AssetFields r{std::string(source)};
    // With exceptions switched off, malformed JSON comes back as a discarded value instead of
    // being thrown.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(r.Message("", "not a JSON object; the default ad settings are used"));
        return s;
    }
    ReadId(r, j, "bannerId", s.bannerId);
    ReadId(r, j, "interstitialId", s.interstitialId);
    ReadId(r, j, "rewardedId", s.rewardedId);
    if (const json* v = AssetFields::Member(j, "consentTestDeviceId")) {
        // The type is tested first because get<std::string>() throws on a value of another type. A
        // string of 35 bytes is logged as "found one of 35".
        if (!v->is_string() || v->get<std::string>().size() != 36)
            UseDefault(r, "consentTestDeviceId",
                       "expected a string of 36 characters, found " +
                           (v->is_string() ? fmt::format("one of {}", v->get<std::string>().size())
                                           : AssetFields::Describe(*v)));
        else
            s.consentTestDeviceId = v->get<std::string>();
    }
    if (const json* v = AssetFields::Member(j, "debugGeography")) {
        static constexpr DebugGeography Geographies[] = {
            DebugGeography::Disabled, DebugGeography::EEA, DebugGeography::NotEEA};
        AssetFields check{""};
        if (!check.OneOf<DebugGeography>(*v, "", Geographies, DebugGeographyName, s.debugGeography))
            UseDefault(r, "debugGeography", check.Error());
    }
    if (const json* v = AssetFields::Member(j, "tagForUnderAgeOfConsent")) {
        AssetFields check{""};
        if (!check.Bool(*v, "", s.tagForUnderAgeOfConsent))
            UseDefault(r, "tagForUnderAgeOfConsent", check.Error());
    }
    // A key that Parse learns to read must be added here too, or it is reported as ignored
    // although it took effect.
    static constexpr std::string_view Known[] = {"bannerId",       "interstitialId",
                                                 "rewardedId",     "consentTestDeviceId",
                                                 "debugGeography", "tagForUnderAgeOfConsent"};
    AssetFields keys{std::string(source)};
    keys.OnlyKeys(j, "", Known);
    for (const std::string& problem : keys.Problems()) Log::Error(problem + "; it is ignored");
    return s;
}

AdSettings AdSettings::Load(const std::filesystem::path& file) {
    std::string text, error;
    if (!ReadTextFile(file, text, error)) {
        Log::Error(error + "; the default ad settings are used");
        return {};
    }
    return Parse(text, file.string());
}
