#pragma once
// The checks of `threadlock-levels validate`, on one record or a whole pack.
//
// Failures (the level must not ship):
//   - the record does not load (format; see LevelDataFile);
//   - the colours cannot fill the screws the win needs exactly: the win asks for
//     (screws - spares) completed screws, each full of one colour, so each colour's nut
//     count must be the sum of the capacities of the screws it fills, those screws distinct,
//     and their number exactly screws - spares. Fewer and the level can never be won; more,
//     or a colour whose nuts do not fill whole screws, and the level is won with nuts still
//     unsorted (the count is reached first), or never;
//   - a spare count that leaves no screw to complete (spares >= screws: never won);
//   - the solver proves it not winnable, or cannot decide within its limits;
//   - a time limit below one second.
// Warnings (reported, not failures): a capacity above the stack a screw is built to show, a
// screw that starts full of one colour (it only counts
// once nuts have left it and come back), ids that are not the board indices, a colour list
// that differs from the level list, colour counts that differ from what CalculateLevelData
// gives, two levels of a pack that are the same board.
//
// The first main levels of a pack (LevelGenerator::ForgivingLevels) must also forgive: a
// first move after which no win exists, or one the solver cannot settle, fails them.

#include <cstdint>
#include <string>
#include <vector>

#include "Levels/LevelSolver.h"
#include "Scripts/Data/Level System/LevelDataFile.h"

struct LevelReport {
    std::string file;
    std::vector<std::string> failures;
    std::vector<std::string> warnings;
    SolveResult solution;
    bool Ok() const { return failures.empty(); }
};

class LevelValidator {
public:
    // Checks a loaded record; `file` names it in the messages.
    static LevelReport Check(const LevelDataSo& level, const std::string& file,
                             const SolveLimits& limits = {});
    // Adds a failure for each first move of a level that must forgive but that leaves no win
    // (or that the solver cannot settle); nothing for a level that failed already.
    static void CheckForgiving(const LevelDataSo& level, LevelReport& report);
    // Whether the colour counts fill exactly (screws - spares) distinct screws; the reason
    // when they do not.
    static std::string ColourProblem(const ScrewControllerData& board);
};
