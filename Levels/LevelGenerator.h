#pragma once
// Makes levels: boards of a given size, proved winnable by the solver, scored by the
// analysis, never the same board twice (up to colour names and screw order), and laid out
// for a portrait phone screen. Everything follows from the seed: the same seed and the same
// requests in the same order give the same levels.
//
// For one level the generator draws a number of fresh winnable boards of the size, sorts
// them by score and takes the one at the requested difficulty (0 the easiest of them, 1 the
// hardest), or the one nearest a score to aim at (and a share of losing first moves). A
// forgiving level takes only boards whose every first move keeps a win. A pack is made from
// a plan of sizes and aims per level.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Levels/LevelAnalysis.h"
#include "Levels/LevelSolver.h"
#include "Platform/Core/Math.h"

struct LevelSize {
    int screws = 3;
    int colors = 2;
    int capacity = 4;
    int spares = 1;
    // Nuts spread over all screws in partly filled stacks, rather than full screws beside
    // empty spares.
    bool spread = false;

    // Why the generator cannot make this size, or empty.
    std::string Problem() const;
};

struct LevelPlanEntry {
    LevelSize size;
    double difficulty = 0.5;
    // The score to come closest to among the boards drawn, in place of the difficulty's
    // place in their order; negative for none. A pack's curve is drawn in scores.
    double targetScore = -1;
    // The share of first moves that lose the level (OpeningMoves) to come closest to, beside
    // the score; negative for none. Only with a score to aim at.
    double targetLosingShare = -1;
    // Every first move must keep a win within reach: boards with a losing first move are
    // drawn again.
    bool forgiving = false;
    // Boards to choose from; 0 for the generator's own number (big boards take fewer, as
    // each one costs more to analyse).
    int candidates = 0;
};

// A made level as plain values; the game's side writes it out as a record.
struct GeneratedLevel {
    LevelBoard board;
    // Where each screw stands, in board order (see Layout).
    std::vector<Vector3> positions;
    int32_t durationSeconds = 0;
    LevelAnalysis analysis;
    // Its first moves, judged.
    OpeningMoves opening;
    SolveResult solution;
};

class LevelGenerator {
public:
    explicit LevelGenerator(uint64_t seed) : _seed(seed) {}

    // Boards drawn per level to choose from.
    int candidates = 8;
    // As LevelPlanEntry::targetScore, targetLosingShare and forgiving, for Generate by size.
    double targetScore = -1;
    double targetLosingShare = -1;
    bool forgiving = false;
    // Draws allowed per level before giving up; a forgiving level may draw more, since most
    // tight boards have a losing first move and judging the first moves costs far less than
    // the analysis.
    int maxAttempts = 400;
    int maxForgivingAttempts = 40'000;
    // States the analysis may walk per board.
    uint64_t maxAnalysisStates = 60'000;

    // A level of this size at this difficulty; `slot` tells the level apart in the seed (its
    // place in the pack). Empty, with `error` set, when no fresh winnable board turned up.
    std::optional<GeneratedLevel> Generate(const LevelSize& size, double difficulty, uint64_t slot,
                                           std::string* error = nullptr);
    std::optional<GeneratedLevel> Generate(const LevelPlanEntry& entry, uint64_t slot,
                                           std::string* error = nullptr);
    // One board of the size drawn from the seed, winnable or not; empty when the draw made a
    // screw that starts full of one colour (or the size is not one the generator makes).
    static std::optional<LevelBoard> Draw(const LevelSize& size, uint64_t seed);

    // The shipped pack's plans: a curve that opens with ten teaching levels and then climbs
    // in stretches, each followed by a breather, and secondary levels (played in a cycle
    // after the main ones) from the middle and top of it.
    static std::vector<LevelPlanEntry> MainPlan(int count);
    // The main levels at the head of the list whose every first move keeps a win in reach.
    static constexpr size_t ForgivingLevels = 30;
    // The share of losing first moves a main level aims at past those, for its score aim:
    // in proportion to it, half of the first moves at the highest aim of the plan.
    static double LosingShareFor(double targetScore);
    // The bands of a main list of `levels` its losing first moves are summed over, [from, to):
    // the forgiving levels, the rest of the first hundred, then each hundred.
    static std::vector<std::pair<size_t, size_t>> Bands(size_t levels);
    static std::vector<LevelPlanEntry> SecondaryPlan(int count);

    // The same text for two boards exactly when one is the other with colours renamed and
    // screws reordered (capacities and the spare count must match).
    static std::string CanonicalKey(const LevelBoard& board);
    // Screw positions in the board's x/z plane: rows of up to five, one unit apart, the
    // first row farthest from the camera (which looks from -z); x in [-2, 2], z in [-3, 3].
    static std::vector<Vector3> Layout(int screws);
    // Seconds to give a level: time for its moves plus time to think about its traps.
    static int32_t DurationFor(const LevelAnalysis& analysis);

private:
    uint64_t _seed;
    std::set<std::string> _seen;
};
