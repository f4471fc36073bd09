#pragma once
// The level asset: a board, its time limit and the designer's colour statistics.
//
// The game reads screwControllerData and levelDuration only. The counts are statistics for
// the designer, computed from the nutColors lists (not from the level lists the game builds
// from) by CalculateLevelData; they are only as fresh as the last time it ran.
//
// Capturing a board from the editing scene (GetData) needs the live screw controller and is
// added together with it.

#include <cstdint>
#include <string>

#include "Scripts/Screw/ScrewControllerData.h"

class LevelDataSo {
public:
    // The asset's name: its file stem ("Level_000"). Not stored inside the file.
    std::string name;

    // The board.
    ScrewControllerData screwControllerData;
    // Time limit in seconds.
    int32_t levelDuration = 60;
    // Entries of each colour in all nutColors lists, as last calculated. The order is the
    // designer's (blue, red, yellow, green, purple, brown), not the colours' own.
    int32_t blueCount = 0;
    int32_t redCount = 0;
    int32_t yellowCount = 0;
    int32_t greenCount = 0;
    int32_t purpleCount = 0;
    int32_t brownCount = 0;
    // Sum of the six counts, as last calculated.
    int32_t total = 0;

    // Editing-tool commands: the game never calls them; the level tool does.

    // Recounts the six colours and total from every nutColors entry; values outside 0..5
    // are skipped. The board and the duration are untouched.
    void CalculateLevelData();
    // nutLevelList := nutColors on every screw. Does not recount.
    void ConvertColorDataToLevelData();
    // nutColors := nutLevelList on every screw. Does not recount.
    void ConvertLevelDataToColorData();

    bool operator==(const LevelDataSo&) const = default;
};
