/*
 * Reads the nuts' motion values from JSON text into a NutAnimationSo. Load fetches the file and
 * passes its text to Parse, which reads the fields one by one through ReadFloat and ReadInt; an
 * AssetFields object gathers the message that goes out through error.
 */
#include "Scripts/Data/NutAnimationSo.h"

#include <nlohmann/json.hpp>

#include "Platform/Core/AssetFields.h"
#include "Platform/Core/TextFile.h"

namespace {
using nlohmann::json;

// Durations and heights: finite and not negative.
bool ReadFloat(AssetFields& r, const json& j, const char* key, float& out) {
    // The key is given twice, once to find the member and once as the field name for messages. A
    // null result ends the read before it is dereferenced.
    const json* v = r.Required(j, key, key);
    // The upper bound lies just under the largest finite float, about 3.4028e38, so an accepted
    // value fits in out.
    return v && r.FloatIn(*v, key, 0.0, 3.4e38, out);
}

bool ReadInt(AssetFields& r, const json& j, const char* key, int32_t& out) {
    const json* v = r.Required(j, key, key);
    return v && r.Int32In(*v, key, 0, 1000000, out);
}
}  // namespace

std::optional<NutAnimationSo> NutAnimationSo::Parse(std::string_view text, std::string_view source,
                                                    std::string& error) {
    AssetFields r{std::string(source)};
    // The third argument turns exceptions off: broken text comes back as a discarded value, which
    // the next line tests.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        r.Fail("", "not a JSON object");
        error = r.Error();
        return std::nullopt;
    }
    NutAnimationSo a;
    // The chain stops at the first field that fails, so later ones are not read and the partly
    // filled object is dropped.
    if (!ReadFloat(r, j, "initPositionDurationPerNut", a.initPositionDurationPerNut) ||
        !ReadFloat(r, j, "initPositionScaleDurationPerNut", a.initPositionScaleDurationPerNut) ||
        !ReadFloat(r, j, "initPositionRotationDurationPerTurn",
                   a.initPositionRotationDurationPerTurn) ||
        !ReadInt(r, j, "initPositionRotationLoopCount", a.initPositionRotationLoopCount) ||
        !ReadFloat(r, j, "selectNutMoveDuration", a.selectNutMoveDuration) ||
        !ReadFloat(r, j, "selectNutRotationDurationPerTurn", a.selectNutRotationDurationPerTurn) ||
        !ReadInt(r, j, "selectNutRotationLoopCount", a.selectNutRotationLoopCount) ||
        !ReadFloat(r, j, "transferJumpDuration", a.transferJumpDuration) ||
        !ReadFloat(r, j, "transferJumpHeight", a.transferJumpHeight) ||
        !ReadInt(r, j, "transferDelayBetweenNuts", a.transferDelayBetweenNuts)) {
        error = r.Error();
        return std::nullopt;
    }
    return a;
}

std::optional<NutAnimationSo> NutAnimationSo::Load(const std::filesystem::path& file,
                                                   std::string& error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return std::nullopt;
    return Parse(text, file.string(), error);
}
