/*
 * Measures how hard a board is from the graph of states its moves can reach. Analyze numbers the
 * states as it finds them, and that number indexes the table and the kind, parent and depth arrays
 * alike. A forward walk fills these and the edges, a backward walk marks the states that are still
 * live, and a last pass turns the marks into counts and densities for Score. JudgeOpening builds
 * no graph and puts the board after a first move to the solver instead.
 */
#include "Levels/LevelAnalysis.h"

#include <limits>
#include <vector>

#include <fmt/format.h>

#include "Levels/SolverContext.h"
#include "Levels/StateTable.h"

namespace {
constexpr uint32_t None = std::numeric_limits<uint32_t>::max();
enum : uint8_t { Open, Expanded, Win, DeadByCount };
}  // namespace

std::string LevelAnalysis::Describe() const {
    return fmt::format(
        "moves {}, states {}{}, dead {:.1f}%, wrong moves {:.1f}%, path traps {:.1f}%, score "
        "{:.1f}",
        shortestMoves, states, complete ? " (complete)" : " (partial)", 100.0 * deadEndDensity,
        100.0 * wrongMoveDensity, 100.0 * pathTrapDensity, score);
}

double LevelAnalyzer::Score(const LevelAnalysis& a) {
    if (a.shortestMoves < 0) return 0.0;
    // A trap on the way to the win costs the player a restart, so it weighs most; traps
    // elsewhere and dead ends in general weigh less.
    double length = a.shortestMoves;
    // With 12 moves, path traps 0.1, wrong moves 0.08 and dead ends 0.2 this is 12 * 1.28 + 2 =
    // 17.36.
    return length * (1.0 + 2.0 * a.pathTrapDensity + 1.0 * a.wrongMoveDensity) +
           10.0 * a.deadEndDensity;
}

LevelAnalysis LevelAnalyzer::Analyze(const LevelBoard& board, uint64_t maxStates) {
    LevelAnalysis out;
    if (board.CompletionTarget() < 1) return out;
    const SolverContext ctx(board);
    const int n = ctx.Screws();
    StateTable table(ctx.Packer().PackedWords());
    std::vector<uint64_t> state(n), child(n), packed(ctx.Packer().PackedWords());
    std::vector<PackedState::Move> moves;

    std::vector<uint8_t> kind;
    std::vector<uint32_t> parent;
    std::vector<uint32_t> depth;
    std::vector<uint32_t> edgeStart;  // edges of expanded state i: [edgeStart[i], edgeStart[i+1])
    std::vector<uint32_t> edges;

    auto classify = [&](const uint64_t* s) -> uint8_t {
        int h = ctx.Evaluate(s);
        return h < 0 ? DeadByCount : h == 0 ? Win : Open;
    };

    ctx.Encode(board, state.data(), nullptr);
    ctx.Packer().Pack(state.data(), packed.data());
    // The start becomes state 0. A push to kind, parent and depth must follow each fresh
    // insertion, or their indices drift from the table's.
    table.FindOrInsert(packed.data());
    kind.push_back(classify(state.data()));
    parent.push_back(None);
    depth.push_back(0);

    size_t next = 0;
    uint32_t firstWin = kind[0] == Win ? 0 : None;
    // The table doubles as the queue: next runs after its growing end, so states are expanded in
    // order of depth.
    for (; next < table.Size(); ++next) {
        // The limit is tested between states, so one expansion can carry the count past it.
        if (table.Size() >= maxStates) break;
        edgeStart.resize(next + 1, static_cast<uint32_t>(edges.size()));
        // Set before the skip below, so a state that is not expanded gets an empty range and the
        // range of the state before it is closed.
        edgeStart[next] = static_cast<uint32_t>(edges.size());
        if (kind[next] != Open) continue;
        kind[next] = Expanded;
        table.CopyKey(static_cast<uint32_t>(next), packed.data());
        ctx.Packer().Unpack(packed.data(), state.data());
        const int completed = PackedState::CompletedPrefix(state.data(), n);
        PackedState::ForEachMove(state.data(), n, completed, child.data(), moves,
                                 [&](const uint64_t* s, int, int, int) {
                                     ctx.Packer().Pack(s, packed.data());
                                     auto [index, fresh, slot] = table.FindOrInsert(packed.data());
                                     if (fresh) {
                                         kind.push_back(classify(s));
                                         parent.push_back(static_cast<uint32_t>(next));
                                         depth.push_back(depth[next] + 1);
                                         // States are found in order of depth, so the first win is
                                         // a nearest one and its parent links trace a shortest
                                         // win.
                                         if (kind.back() == Win && firstWin == None)
                                             firstWin = index;
                                     }
                                     // Repeats are recorded too, since the backward walk needs
                                     // each way into a state.
                                     edges.push_back(index);
                                 });
    }
    const size_t expandedUpTo = next;  // states from here on were never expanded
    edgeStart.resize(expandedUpTo + 1, static_cast<uint32_t>(edges.size()));
    edgeStart[expandedUpTo] = static_cast<uint32_t>(edges.size());
    const size_t total = table.Size();
    out.complete = expandedUpTo == total;
    out.states = total;

    // Live: wins, states never expanded, and everything that reaches them.
    std::vector<uint32_t> reverseStart(total + 1, 0), reverse(edges.size());
    // Groups the edges by target with a counting sort: count, running sum, fill. Edges 0 to 1, 0
    // to 2 and 1 to 2 give reverseStart 0, 0, 1, 3 and reverse 0, 0, 1.
    for (size_t i = 0; i < expandedUpTo; ++i)
        for (uint32_t e = edgeStart[i]; e < edgeStart[i + 1]; ++e) ++reverseStart[edges[e] + 1];
    for (size_t i = 0; i < total; ++i) reverseStart[i + 1] += reverseStart[i];
    {
        std::vector<uint32_t> fill(reverseStart.begin(), reverseStart.end() - 1);
        for (size_t i = 0; i < expandedUpTo; ++i)
            for (uint32_t e = edgeStart[i]; e < edgeStart[i + 1]; ++e)
                reverse[fill[edges[e]]++] = static_cast<uint32_t>(i);
    }
    std::vector<uint8_t> live(total, 0);
    std::vector<uint32_t> work;
    for (size_t i = 0; i < total; ++i) {
        // Only Open states get this benefit of the doubt; one marked DeadByCount stays dead even
        // past the limit.
        bool unexplored = i >= expandedUpTo && kind[i] == Open;
        if (kind[i] == Win || unexplored) {
            live[i] = 1;
            work.push_back(static_cast<uint32_t>(i));
        }
        if (kind[i] == Win) ++out.winStates;
    }
    while (!work.empty()) {
        uint32_t s = work.back();
        work.pop_back();
        for (uint32_t r = reverseStart[s]; r < reverseStart[s + 1]; ++r) {
            uint32_t p = reverse[r];
            // Marking before the push puts each state on the stack at most once, which also ends
            // the walk on cycles.
            if (!live[p]) {
                live[p] = 1;
                work.push_back(p);
            }
        }
    }

    double wrongShareSum = 0.0;
    uint64_t liveExpanded = 0;
    for (size_t i = 0; i < total; ++i) {
        if (!live[i]) {
            ++out.deadStates;
            continue;
        }
        // edgeStart reaches only to expandedUpTo, so this test must come before the ranges are
        // read. Wins drop out here as well.
        if (i >= expandedUpTo || kind[i] != Expanded) continue;
        uint32_t moves = edgeStart[i + 1] - edgeStart[i];
        if (moves == 0) continue;
        uint32_t traps = 0;
        for (uint32_t e = edgeStart[i]; e < edgeStart[i + 1]; ++e) traps += live[edges[e]] ? 0 : 1;
        wrongShareSum += static_cast<double>(traps) / moves;
        ++liveExpanded;
        out.liveMoves += moves;
        out.liveTraps += traps;
        if (i == 0) {
            out.startMoves = static_cast<int>(moves);
            out.startTraps = static_cast<int>(traps);
        }
    }
    out.deadEndDensity = total ? static_cast<double>(out.deadStates) / total : 0.0;
    out.wrongMoveDensity = liveExpanded ? wrongShareSum / liveExpanded : 0.0;

    if (firstWin != None) {
        out.shortestMoves = static_cast<int>(depth[firstWin]);
        uint64_t pathMoves = 0, pathTraps = 0;
        // Begins at the win's parent, as the win itself has no moves. States with 4 and 6 moves
        // holding 1 and 2 traps give 3 / 10 = 0.3; a start already won has an empty path.
        for (uint32_t s = parent[firstWin]; s != None; s = parent[s]) {
            for (uint32_t e = edgeStart[s]; e < edgeStart[s + 1]; ++e) {
                ++pathMoves;
                pathTraps += live[edges[e]] ? 0 : 1;
            }
        }
        out.pathTrapDensity = pathMoves ? static_cast<double>(pathTraps) / pathMoves : 0.0;
        out.pathMoves = pathMoves;
        out.pathTraps = pathTraps;
    }
    out.score = Score(out);
    return out;
}

OpeningMoves LevelAnalyzer::JudgeOpening(const LevelBoard& board, uint64_t maxStates) {
    OpeningMoves out;
    for (size_t from = 0; from < board.screws.size(); ++from)
        for (size_t to = 0; to < board.screws.size(); ++to) {
            if (from == to || board.MovableCount(from, to) == 0) continue;
            ++out.moves;
            LevelBoard after = board;
            after.Apply(from, to);
            if (after.IsWon()) continue;
            const SolveResult r =
                LevelSolver::Solve(after, {.maxStates = maxStates, .anyWin = true});
            // A Winnable result adds nothing beyond the move count. The nuts are read from the
            // untouched board, since after already has them moved.
            if (r.status == SolveStatus::NotWinnable)
                out.losing.push_back(
                    {board.screws[from].id, board.screws[to].id, board.MovableCount(from, to)});
            else if (r.status == SolveStatus::Unknown)
                ++out.undecided;
        }
    return out;
}
