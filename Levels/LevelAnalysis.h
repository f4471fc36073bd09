#pragma once
// How hard a board is, measured on its state space rather than on its solution alone.
//
// The analysis walks every state reachable from the start (breadth first, up to a limit),
// then marks the states from which a win can still be reached by walking the moves
// backwards from the wins. A state from which no win can be reached is a dead end: the
// player can only undo or restart. A move from a live state into a dead end is a trap.
// When the limit stops the walk, the states not expanded count as live, so the dead ends
// found are real ones and the densities are lower bounds.

#include <cstdint>
#include <string>
#include <vector>

#include "Levels/LevelBoard.h"
#include "Levels/LevelSolver.h"

struct LevelAnalysis {
    // Every reachable state was expanded (the figures are exact).
    bool complete = false;
    // Distinct states seen, wins among them, states proven dead.
    uint64_t states = 0;
    uint64_t winStates = 0;
    uint64_t deadStates = 0;
    // Length of a shortest win, or -1 when none was found.
    int shortestMoves = -1;
    // Moves from the start, and how many of them are traps.
    int startMoves = 0;
    int startTraps = 0;
    // Dead states among all states seen.
    double deadEndDensity = 0.0;
    // Over live states: the share of their moves that are traps.
    double wrongMoveDensity = 0.0;
    // Over the states of one shortest win: the share of their moves that are traps.
    double pathTrapDensity = 0.0;
    // The difficulty score (see LevelAnalyzer::Score).
    double score = 0.0;
    // The counts behind the densities, for whoever ranks boards in whole numbers: moves and
    // traps out of the live expanded states, and out of the states of the shortest win.
    uint64_t liveMoves = 0;
    uint64_t liveTraps = 0;
    uint64_t pathMoves = 0;
    uint64_t pathTraps = 0;

    // "moves 12, states 3456 (complete), dead 12.3%, wrong moves 8.1%, path traps 10.0%,
    // score 17.4"
    std::string Describe() const;
};

// The moves a player can make from the start, each judged by a proof on the board it leaves.
// A losing move is a first move after which no win exists: the solver has seen every state
// reachable from the board it leaves and none is a win. Moves are counted as taps choose
// them, by (from, to) pair, so two empty spares offer two moves.
struct OpeningMoves {
    int moves = 0;
    // The losing ones, by screw ids, in board order of (from, to).
    std::vector<LevelMove> losing;
    // Moves the solver could not settle within its limits, counted neither way.
    int undecided = 0;

    // Losing moves among all first moves; 0 for a board with none.
    double LosingShare() const { return moves ? static_cast<double>(losing.size()) / moves : 0.0; }
    // Every first move is proved to keep a win within reach.
    bool Forgiving() const { return losing.empty() && undecided == 0; }
};

class LevelAnalyzer {
public:
    // The board must pass LevelSolver::Unsupported.
    static LevelAnalysis Analyze(const LevelBoard& board, uint64_t maxStates = 400'000);
    // Score of the figures: the length of a shortest win, weighted up by the traps met along
    // it and around it; 0 when no win was found.
    static double Score(const LevelAnalysis& analysis);
    // Judges every first move of the board with the any-win solver (a win answers at once; a
    // loss needs the whole state space behind the move), each within `maxStates`.
    static OpeningMoves JudgeOpening(const LevelBoard& board, uint64_t maxStates = 2'000'000);
};
