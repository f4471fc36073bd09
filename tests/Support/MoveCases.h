#pragma once
// The move rules as one table of boards and moves, played against both the game's screws
// (tests/Screw) and the level library's LevelBoard (tests/Levels), so that the two can't drift
// apart. Screws are given bottom first; ids follow the order given, and so do board indices.

#include <ostream>
#include <string>
#include <vector>

namespace move_cases {

constexpr int B = 0, R = 1, Y = 3, G = 5;

struct Screw {
    std::vector<int> nuts;
    int capacity = 4;
};

struct Move {
    int from = 0;
    int to = 0;
    int carried = 0;  // nuts the move carries; 0: refused, and nothing changes
};

struct Case {
    std::string name;  // a test name: letters only
    std::vector<Screw> screws;
    int spares = 0;
    std::vector<Move> moves;  // played in turn
    // After the moves: every stack, the completed screws' ids and whether the level is won.
    std::vector<std::vector<int>> stacks;
    std::vector<int> completed = {};
    bool won = false;
};

// A case reads as its name in test output.
inline void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

inline const std::vector<Case>& All() {
    static const std::vector<Case> cases = {
        {.name = "TheTopRunGoesAsFarAsItFits",
         .screws = {{{R, B, B, B}}, {{G, B}}},
         .moves = {{0, 1, 2}},
         .stacks = {{R, B}, {G, B, B, B}}},
        {.name = "AWholeRunGoesOntoAnEmptyScrew",
         .screws = {{{B, B}}, {{}}},
         .spares = 1,
         .moves = {{0, 1, 2}},
         .stacks = {{}, {B, B}}},
        // Refused moves change nothing, whatever the order they come in.
        {.name = "ANutGoesOnlyOntoItsColourOrAnEmptyScrewWithRoom",
         .screws = {{{R, B}}, {{B, B, B, B}}, {{}, 2}, {{Y, R}}, {{G}}},
         .moves = {{0, 1, 0},   // full, though the colours match; built full, not completed
                   {0, 3, 0},   // red on top, blue lifted
                   {3, 0, 0},   // and the other way
                   {2, 0, 0},   // nothing to lift
                   {0, 0, 0},   // onto itself
                   {0, 2, 1}},  // an empty screw takes any colour
         .stacks = {{R}, {B, B, B, B}, {B}, {Y, R}, {G}}},
        {.name = "OnlyAMoveThatFillsAScrewWithOneColourCompletesIt",
         .screws = {{{B}}, {{R, B, B}}},
         .spares = 1,
         .moves = {{0, 1, 1}},  // full, but two colours
         .stacks = {{}, {R, B, B, B}}},
        {.name = "ACompletedScrewStaysOutOfPlayAndTheCompletionsWin",
         .screws = {{{B, B, B, B}}, {{R, R, R}}, {{}}, {{R}}},
         .spares = 2,
         .moves = {{0, 2, 4},   // completes screw 2; screw 0, left empty, is not
                   {2, 0, 0},   // a completed screw is no source
                   {3, 1, 1}},  // the second completion: four screws less two spares
         .stacks = {{}, {R, R, R, R}, {B, B, B, B}, {}},
         .completed = {1, 2},
         .won = true},
        {.name = "ASmallScrewTakesWhatFitsAndIsCompletedFull",
         .screws = {{{B, B, B}}, {{}, 2}},
         .spares = 1,
         .moves = {{0, 1, 2}},
         .stacks = {{B}, {B, B}},
         .completed = {1},
         .won = true},
    };
    return cases;
}

}  // namespace move_cases
