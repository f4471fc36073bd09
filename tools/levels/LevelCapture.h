#pragma once
// The level tool's capture: a record's board built in a headless editing scene with the
// game's own screw and nut templates (as a designer lays it out with the controller's
// GenerateLevel), then taken back with the level asset's GetData (LevelDataCapture.h).
//
// This is the one part of the tool that runs the game; it is its own library
// (tl_levelcapture) so that the solver library stays free of it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Data/Level System/LevelDataSo.h"

class LevelCapture {
public:
    // The record as GetData leaves it after building `level`'s board. Empty, with `error`
    // naming the file and the field, when the nut tuning or materials under `assetsDir` do
    // not load.
    static std::optional<LevelDataSo> Capture(const LevelDataSo& level,
                                              const std::filesystem::path& assetsDir,
                                              std::string& error);
    // What the designer must set again, one line each: the differences between the record
    // and its capture that GetData makes (spare count, capacities, ids, colour lists, counts).
    static std::vector<std::string> Notes(const LevelDataSo& original, const LevelDataSo& captured);
};
