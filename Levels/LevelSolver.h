#pragma once
// Decides whether a board can be won and finds a shortest way to win it.
//
// The search is A* over canonical states (see PackedState.h): screws sorted, completed
// screws reduced to their colour. The cost is the number of moves; the heuristic is a lower
// bound on the moves still needed:
//   - each move completes at most one screw: (target - completed);
//   - when every remaining nut has to end on a completed screw (the nuts left exactly fill
//     the screws still to complete), no move adds a colour boundary inside a stack and each
//     removes at most one, so the boundaries are a bound; with one capacity throughout, each
//     screw whose bottom colour has more bottoms than screws that colour will fill must be
//     emptied once, by a move that removes no boundary, which adds to the bound.
// States that can no longer reach the target (too few nuts, or too few nuts of any colour,
// to fill the screws still to complete) are dropped as dead. A state found again by a
// shorter path is opened again, so the move list is a shortest one.
//
// Proving a move list shortest can cost far more states than finding one. Unless asked for
// a shortest list at any cost, the solver gives A* a share of the states and, when that runs
// out, searches again with the heuristic weighted three times (f = g + 3h), which finds a
// near-shortest win quickly; `shortest` tells which one answered.
//
// When any win will do (`anyWin`), A* is left out: a depth-first search tries each state's
// moves best first (a completion, then the move that leaves its target lowest), first within
// g + h <= the start's bound, then a move over it, and so on, in a share of the states. On the
// boards the generator makes the start's bound is often exact, and such a search meets a win in
// a few hundred states where A* needs thousands. After its first few thousand expansions a
// search without a bound joins it, the two taking turns, and the first win either meets is the
// answer: a board whose shortest win is longer than the start's bound no longer waits for the
// bounded share to be spent in vain. That search is a depth-first one at first and, if the
// board is not answered within 15,000 expansions, a weighted one (f = g + 2h) from then on: a
// depth-first search that took a wrong early move on a tight board can walk a corner of
// hundreds of thousands of states with no win. A win is proved shortest only when it is as
// long as the start's bound; the search without a bound, having seen every state it can
// reach, proves no win just as A* does.
//
// "Not winnable" is answered only after every reachable state was seen; when a limit stops
// the search first, the answer is "unknown".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Levels/LevelBoard.h"

enum class SolveStatus { Winnable, NotWinnable, Unknown };

struct SolveLimits {
    // Distinct states the search may hold.
    uint64_t maxStates = 4'000'000;
    // Time limit; 0 for none.
    double maxSeconds = 0.0;
    // States A* may take before the weighted search takes over.
    uint64_t exactStates = 100'000;
    // Only a shortest move list will do (A* alone, up to maxStates).
    bool shortest = false;
    // Boards of one capacity up to 5 are searched in a 16-bit-per-screw form; off, every
    // board takes the general form. The answers are the same either way.
    bool compactStates = true;
    // Any win will do: the depth-first searches above in place of A* (ignored with `shortest`).
    bool anyWin = false;
    // Any win: expansions the bounded searches make alone before the search without a bound
    // joins them.
    uint64_t boundedAlone = 3'000;
    // Any win: expansions after which the search without a bound is a weighted one in place of
    // the depth-first one.
    uint64_t weightedFrom = 15'000;
};

struct SolveResult {
    SolveStatus status = SolveStatus::Unknown;
    // A winning move list, by screw ids (Winnable only).
    std::vector<LevelMove> moves;
    // The list is a shortest one (A* found it).
    bool shortest = false;
    // Distinct states discovered, and states expanded.
    uint64_t states = 0;
    uint64_t expanded = 0;
    // Moves tried (successor states made, seen before or not).
    uint64_t generated = 0;
    // Memory the search held at its end (the largest of its searches when there were two).
    uint64_t bytes = 0;
    // Why the answer is NotWinnable or Unknown, in words.
    std::string note;
};

class LevelSolver {
public:
    static SolveResult Solve(const LevelBoard& board, const SolveLimits& limits = {});
    // Why the solver cannot take this board (more screws or a larger capacity than its
    // encoding holds, a level outside 0..5, a stack over capacity), or empty.
    static std::string Unsupported(const LevelBoard& board);
};

// The same search as Solve, run a few states at a time: a game frame can give it a slice of
// its time and take the answer when it is in. Holds its own copy of the board.
class LevelSearch {
public:
    LevelSearch(const LevelBoard& board, const SolveLimits& limits = {});
    ~LevelSearch();
    LevelSearch(LevelSearch&&) noexcept;
    LevelSearch& operator=(LevelSearch&&) noexcept;

    // Expands up to `expansions` more states; true once the answer is in (then Result holds
    // it). Any way of slicing the steps gives the answer Solve gives.
    bool Step(uint64_t expansions);
    const SolveResult& Result() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Text for a status: "winnable", "not winnable", "unknown".
const char* SolveStatusName(SolveStatus status);
