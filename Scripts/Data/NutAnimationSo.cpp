#include "Scripts/Data/NutAnimationSo.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/Core/TextFile.h"

namespace {
using nlohmann::json;

bool ReadFloat(const json& j, const char* key, float& out, std::string_view source, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) {
        error = std::string(source) + ": " + key + ": missing";
        return false;
    }
    if (!it->is_number()) {
        error = std::string(source) + ": " + key + ": must be a number";
        return false;
    }
    double v = it->get<double>();
    if (!std::isfinite(v) || v < 0) {
        error = std::string(source) + ": " + key + ": must be a number of 0 or more";
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool ReadInt(const json& j, const char* key, int32_t& out, std::string_view source, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) {
        error = std::string(source) + ": " + key + ": missing";
        return false;
    }
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1000000) {
        error = std::string(source) + ": " + key + ": must be a whole number from 0 to 1000000";
        return false;
    }
    out = static_cast<int32_t>(it->get<int64_t>());
    return true;
}
}  // namespace

std::optional<NutAnimationSo> NutAnimationSo::Parse(std::string_view text, std::string_view source,
                                                    std::string& error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = std::string(source) + ": not a JSON object";
        return std::nullopt;
    }
    NutAnimationSo a;
    if (!ReadFloat(j, "initPositionDurationPerNut", a.initPositionDurationPerNut, source, error) ||
        !ReadFloat(j, "initPositionScaleDurationPerNut", a.initPositionScaleDurationPerNut, source, error) ||
        !ReadFloat(j, "initPositionRotationDurationPerTurn", a.initPositionRotationDurationPerTurn, source, error) ||
        !ReadInt(j, "initPositionRotationLoopCount", a.initPositionRotationLoopCount, source, error) ||
        !ReadFloat(j, "selectNutMoveDuration", a.selectNutMoveDuration, source, error) ||
        !ReadFloat(j, "selectNutRotationDurationPerTurn", a.selectNutRotationDurationPerTurn, source, error) ||
        !ReadInt(j, "selectNutRotationLoopCount", a.selectNutRotationLoopCount, source, error) ||
        !ReadFloat(j, "transferJumpDuration", a.transferJumpDuration, source, error) ||
        !ReadFloat(j, "transferJumpHeight", a.transferJumpHeight, source, error) ||
        !ReadInt(j, "transferDelayBetweenNuts", a.transferDelayBetweenNuts, source, error))
        return std::nullopt;
    return a;
}

std::optional<NutAnimationSo> NutAnimationSo::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return std::nullopt;
    return Parse(text, file.string(), error);
}
