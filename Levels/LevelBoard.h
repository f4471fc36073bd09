#pragma once
// A board as the rules see it: screws with stacks of nut levels and capacities, a spare
// count, and which screws are completed. It applies moves exactly as the game does:
//
// - A move goes from screw A to screw B (A != B, neither completed, A not empty). It is
//   allowed when B is empty, or B has room and B's top nut has A's top nut's level.
// - It carries the run of same-level nuts at the top of A, as many as fit in B; the rest of
//   the run stays on A.
// - After the move B is completed if it is full and all its nuts share one level. Nothing
//   else is ever judged: a screw built full of one colour stays in play until a move lands
//   on it, and a screw that nuts leave is never completed by that.
// - The level is won when the completed screws number screws - spare count (at least 1).

#include <cstdint>
#include <string>
#include <vector>

struct LevelBoardScrew {
    int32_t id = 0;
    int32_t capacity = 4;
    // Nut levels, bottom first.
    std::vector<int32_t> nuts;
    bool completed = false;

    bool operator==(const LevelBoardScrew&) const = default;
};

// One move of a solution, by screw ids, with the number of nuts it carries.
struct LevelMove {
    int32_t from = 0;
    int32_t to = 0;
    int32_t nuts = 0;

    bool operator==(const LevelMove&) const = default;
};

class LevelBoard {
public:
    std::vector<LevelBoardScrew> screws;
    int32_t spareCount = 0;

    // Nut levels a board may use, 0 to ColourCount - 1: as many as the game has colours.
    static constexpr int32_t ColourCount = 6;

    // Completions that win the level.
    int32_t CompletionTarget() const { return static_cast<int32_t>(screws.size()) - spareCount; }
    int32_t CompletedCount() const;
    // Whether the completions have reached the target (a target below 1 is never reached:
    // the game compares the count with the target at each completion, and the first
    // completion already makes it 1).
    bool IsWon() const;

    // Board index of the screw with this id, or -1.
    int IndexOfId(int32_t id) const;
    // How many nuts a move between these board indices would carry; 0 when it is not allowed.
    int32_t MovableCount(size_t from, size_t to) const;
    // Applies a move between board indices; returns the nuts moved (0: not allowed, nothing
    // changed). Completes the target when the move fills it with one level.
    int32_t Apply(size_t from, size_t to);
    // The same, by screw ids; fills `move.nuts`.
    bool ApplyById(LevelMove& move);

    // One line per screw, bottom first: "0: [0 0 1] /4".
    std::string Describe() const;

    bool operator==(const LevelBoard&) const = default;
};
