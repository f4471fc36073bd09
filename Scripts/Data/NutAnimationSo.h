#pragma once
// The nuts' motion tuning. It has no defaults of its own: every value comes from the asset
// file (Assets/Tuning/NutAnimationSo.json), and a file missing a value is refused.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class NutAnimationSo {
public:
    // Appear: the move into the slot, the growth from nothing (two thirds of it is also the
    // wait before each appear turn), one turn, and the number of turns (also of lifts and
    // settles).
    float initPositionDurationPerNut = 0;
    float initPositionScaleDurationPerNut = 0;
    float initPositionRotationDurationPerTurn = 0;
    int32_t initPositionRotationLoopCount = 0;
    // Selection: the lift's and settle's move. The other two are tuning no motion reads.
    float selectNutMoveDuration = 0;
    float selectNutRotationDurationPerTurn = 0;
    int32_t selectNutRotationLoopCount = 0;
    // Transfer: the jump and flip, and its height. The stagger between nuts is a fixed
    // 0.05 s; transferDelayBetweenNuts is kept for the designer and not read.
    float transferJumpDuration = 0;
    float transferJumpHeight = 0;
    int32_t transferDelayBetweenNuts = 0;

    // Reads the asset; on failure returns nothing and sets error to "<file>: <field>: <why>".
    static std::optional<NutAnimationSo> Load(const std::filesystem::path& file,
                                              std::string& error);
    static std::optional<NutAnimationSo> Parse(std::string_view text, std::string_view source,
                                               std::string& error);
};
