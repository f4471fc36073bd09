#include "Platform/Services/AdSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Platform/Core/Log.h"

namespace {
using nlohmann::json;

void BadKey(std::string_view source, std::string_view key, std::string_view why) {
    Log::Error(std::string(source) + ": " + std::string(key) + ": " + std::string(why) + "; the default is used");
}

void ReadId(const json& j, const char* key, std::string& out, std::string_view source) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_string() || it->get<std::string>().empty())
        BadKey(source, key, "must be a non-empty string");
    else
        out = it->get<std::string>();
}
}  // namespace

AdSettings AdSettings::Parse(std::string_view text, std::string_view source) {
    AdSettings s;
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(std::string(source) + ": not a JSON object; the default ad settings are used");
        return s;
    }
    ReadId(j, "bannerId", s.bannerId, source);
    ReadId(j, "interstitialId", s.interstitialId, source);
    ReadId(j, "rewardedId", s.rewardedId, source);
    if (auto it = j.find("consentTestDeviceId"); it != j.end()) {
        if (!it->is_string() || it->get<std::string>().size() != 36)
            BadKey(source, "consentTestDeviceId", "must be a string of 36 characters");
        else
            s.consentTestDeviceId = it->get<std::string>();
    }
    if (auto it = j.find("debugGeography"); it != j.end()) {
        auto g = it->is_string() ? ParseDebugGeography(it->get<std::string>()) : std::nullopt;
        if (!g)
            BadKey(source, "debugGeography", "must be \"disabled\", \"eea\" or \"not_eea\"");
        else
            s.debugGeography = *g;
    }
    if (auto it = j.find("tagForUnderAgeOfConsent"); it != j.end()) {
        if (!it->is_boolean())
            BadKey(source, "tagForUnderAgeOfConsent", "must be true or false");
        else
            s.tagForUnderAgeOfConsent = it->get<bool>();
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* known[] = {"bannerId",       "interstitialId",          "rewardedId",
                                      "consentTestDeviceId", "debugGeography", "tagForUnderAgeOfConsent"};
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) Log::Error(std::string(source) + ": " + it.key() + ": unknown key; it is ignored");
    }
    return s;
}

AdSettings AdSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    if (in) ss << in.rdbuf();
    std::error_code ec;
    if (!in || !std::filesystem::is_regular_file(file, ec)) {
        Log::Error(file.string() + ": can't be read; the default ad settings are used");
        return {};
    }
    return Parse(ss.str(), file.string());
}
