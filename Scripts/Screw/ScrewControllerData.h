#pragma once
// The record of a whole board: its screws in board order and how many of them are spares
// (screws not expected to end up completed). The level is won when the completed screws
// number allScrewDataList.size() - emptyScrewCount.

#include <cstdint>
#include <vector>

#include "Scripts/Screw/SingleScrewData.h"

class ScrewControllerData {
public:
    // The screws, in board order (the order they are created in).
    std::vector<SingleScrewData> allScrewDataList;
    // Spare screws the player needs for sorting; set by the level designer.
    int32_t emptyScrewCount = 0;

    // ConvertLevelsToColors of every screw record, in list order.
    void ConvertLevelsToColors();
    // ConvertColorsToLevels of every screw record, in list order.
    void ConvertColorsToLevels();

    bool operator==(const ScrewControllerData&) const = default;
};
