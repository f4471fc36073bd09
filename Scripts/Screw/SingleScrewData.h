#pragma once
// The record of one screw in a level: where it stands, its nuts as levels (the list the game
// builds from) and the same stack as colours (the list the editing tool shows). Nothing keeps
// the two lists in step; they agree only after one of the conversions has run.

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/Core/Math.h"
#include "Scripts/Screw/NutColors.h"

class SingleScrewData {
public:
    // Position relative to the board owner, in engine units.
    Vector3 screwPosition{0.0f, 0.0f, 0.0f};
    // Nut levels, bottom first. A record made in code has no list until one is assigned.
    std::optional<std::vector<int32_t>> nutLevelList;
    // How many nuts the screw holds.
    int32_t maxCapacity = 4;
    // The tallest stack the screw on the board is built to show (its rod, the capsule the taps
    // hit, its hover point); a larger capacity plays, but a full stack stands above the rod.
    static constexpr int32_t ShownCapacity = 5;
    // Identity on the board: its index in the board record.
    int32_t id = 0;
    // The same stack as colours, bottom first, for the editing tool.
    std::vector<NutColors> nutColors;

    // nutColors := the colour of each level, in order (values outside 0..5 carried as they are).
    void ConvertLevelsToColors();
    // nutLevelList := the integer value of each colour, in order.
    void ConvertColorsToLevels();

    bool operator==(const SingleScrewData&) const = default;
};
