#pragma once
// The new ideas a level brings, read from the level list itself, so that whatever the pack
// (a regenerated one too) the player is told of each at the first level that has it: a
// countdown, a second row of screws, no empty screw to start with, screws taller than the
// first level's. What the first level shows is known from it (its hand shows the rest).
//
// One line a level: where two ideas first come together, the first of them in the order
// above is told, and the other at the next level that has it.

#include <optional>
#include <vector>

#include "Scripts/Screw/ScrewControllerData.h"

class LevelDataSo;

enum class LevelIdea { Countdown, TwoRows, NoEmptyScrew, TallerScrew };

class LevelIdeas {
public:
    // Whether the level of this number counts down (the game's rule, handed in).
    using CountdownRule = bool (*)(int level);
    // Screws whose depths differ by less than this stand in one row.
    static constexpr float RowTolerance = 0.5f;

    // The idea to tell at the start of level `level` of `levels` (played in order), if any.
    // A level past the end of the list tells none.
    static std::optional<LevelIdea> ToldAt(int level, const std::vector<const LevelDataSo*>& levels,
                                           CountdownRule countsDown);

    // What a board shows.
    static int Rows(const ScrewControllerData& board);
    static bool HasEmptyScrew(const ScrewControllerData& board);
    static int MaxCapacity(const ScrewControllerData& board);
};
