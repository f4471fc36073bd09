#include "tools/levels/LevelSolver.h"

#include <cassert>
#include <chrono>
#include <limits>

#include <fmt/format.h>

#include "tools/levels/SolverContext.h"
#include "tools/levels/StateTable.h"

namespace {

constexpr uint32_t NoParent = std::numeric_limits<uint32_t>::max();

struct Node {
    uint32_t parent;
    uint32_t g;
    uint8_t from;  // sorted positions in the parent's state
    uint8_t to;
    uint8_t h;     // 255: dead
    bool expanded;
};

// Open list of A*: one stack per f value; within one f the latest (deepest) state comes first.
class BucketQueue {
public:
    void Push(uint32_t node, int f) {
        if (static_cast<size_t>(f) >= _buckets.size()) _buckets.resize(f + 1);
        _buckets[f].push_back(node);
        if (f < _lowest) _lowest = f;
        ++_size;
    }
    bool Empty() const { return _size == 0; }
    // The node Pop would give next (perhaps a stale one), or NoParent.
    uint32_t Peek() {
        if (_size == 0) return NoParent;
        while (_buckets[_lowest].empty()) ++_lowest;
        return _buckets[_lowest].back();
    }
    uint32_t Pop(int& f) {
        while (_buckets[_lowest].empty()) ++_lowest;
        f = _lowest;
        uint32_t node = _buckets[_lowest].back();
        _buckets[_lowest].pop_back();
        --_size;
        return node;
    }

private:
    std::vector<std::vector<uint32_t>> _buckets;
    int _lowest = std::numeric_limits<int>::max();
    size_t _size = 0;
};

// Replays the found path on the real board to turn sorted positions into screw ids.
std::vector<LevelMove> Reconstruct(const LevelBoard& start, const SolverContext& ctx,
                                   const std::vector<Node>& nodes, uint32_t goal) {
    std::vector<uint32_t> chain;
    for (uint32_t n = goal; nodes[n].parent != NoParent; n = nodes[n].parent) chain.push_back(n);
    LevelBoard board = start;
    std::vector<LevelMove> moves;
    std::vector<uint64_t> words(board.screws.size());
    std::vector<int> boardIndex(board.screws.size());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node& node = nodes[*it];
        ctx.Encode(board, words.data(), boardIndex.data());
        int from = boardIndex[node.from], to = boardIndex[node.to];
        LevelMove move{board.screws[from].id, board.screws[to].id, 0};
        move.nuts = board.Apply(from, to);
        moves.push_back(move);
    }
    return moves;
}

}  // namespace

const char* SolveStatusName(SolveStatus status) {
    switch (status) {
        case SolveStatus::Winnable: return "winnable";
        case SolveStatus::NotWinnable: return "not winnable";
        case SolveStatus::Unknown: return "unknown";
    }
    return "unknown";
}

std::string LevelSolver::Unsupported(const LevelBoard& board) {
    if (board.screws.size() > 64)
        return fmt::format("{} screws are more than the solver's 64", board.screws.size());
    for (const LevelBoardScrew& s : board.screws) {
        if (s.capacity < 1 || s.capacity > PackedState::MaxCapacity)
            return fmt::format("screw {}: capacity {} is outside the solver's 1..{}", s.id, s.capacity,
                               PackedState::MaxCapacity);
        if (s.nuts.size() > static_cast<size_t>(s.capacity))
            return fmt::format("screw {}: {} nuts are more than its capacity {}", s.id, s.nuts.size(),
                               s.capacity);
        for (int32_t level : s.nuts)
            if (level < 0 || level >= PackedState::MaxLevels)
                return fmt::format("screw {}: nut level {} is outside 0..5", s.id, level);
        if (s.completed) {
            bool full = s.nuts.size() == static_cast<size_t>(s.capacity);
            for (int32_t level : s.nuts) full = full && level == s.nuts[0];
            if (!full) return fmt::format("screw {} is marked completed but is not full of one level", s.id);
        }
    }
    return {};
}

namespace {

using Clock = std::chrono::steady_clock;

// One search. weight 1: A* (a shortest win, states reopened when a shorter path turns up);
// weight > 1: f = g + weight * h, which heads for a win much faster and takes the first
// one it meets.
SolveResult Search(const LevelBoard& board, const SolverContext& ctx, uint64_t maxStates,
                   double maxSeconds, Clock::time_point started, int weight) {
    SolveResult result;
    const bool optimal = weight == 1;
    const int n = ctx.Screws();
    const int words = ctx.Packer().PackedWords();
    StateTable table(words);
    std::vector<Node> nodes;
    BucketQueue open;

    std::vector<uint64_t> state(n), packed(words);
    ctx.Encode(board, state.data(), nullptr);
    ctx.Packer().Pack(state.data(), packed.data());
    StateTable::SetAux(table.FindOrInsert(packed.data()).slot, 1);
    const int h0 = ctx.Evaluate(state.data());
    result.states = 1;
    if (h0 < 0) {
        result.status = SolveStatus::NotWinnable;
        result.note = "too few nuts of some colour are left to fill the screws still to complete";
        return result;
    }
    nodes.push_back({NoParent, 0, 0, 0, static_cast<uint8_t>(std::min(h0, 254)), false});
    open.Push(0, weight * h0);

    bool limitHit = false;
    bool timeUp = false;
    uint32_t goal = NoParent;

    // The moves of one state are made first and their slots prefetched, then looked up: the
    // look-ups are what a large search waits for, and this way they wait together.
    const size_t maxChildren = static_cast<size_t>(n) * (n - 1) + 1;
    std::vector<PackedState::Move> moves(maxChildren);
    std::vector<uint64_t> childWords(maxChildren * n);
    std::vector<uint64_t> batchKeys(maxChildren * words);
    std::vector<uint64_t> batchHash(maxChildren);

    while (!open.Empty() && goal == NoParent && !limitHit) {
        int f = 0;
        const uint32_t current = open.Pop(f);
        const Node node = nodes[current];
        if (node.expanded || static_cast<int>(node.g) + weight * node.h != f) continue;  // stale
        if (node.h == 0) {
            goal = current;  // popped in order of f
            break;
        }
        nodes[current].expanded = true;
        ++result.expanded;
        if ((result.expanded & 1023) == 0 && maxSeconds > 0 &&
            std::chrono::duration<double>(Clock::now() - started).count() > maxSeconds) {
            limitHit = timeUp = true;
            break;
        }
        ctx.Packer().Unpack(table.Key(current), state.data());
        const int completed = PackedState::CompletedPrefix(state.data(), n);
        const uint32_t g = node.g + 1;
        const bool incremental = ctx.Incremental();
        SolverContext::Summary summary;
        if (incremental) summary = ctx.Summarise(state.data());

        const size_t count = static_cast<size_t>(PackedState::ListMoves(state.data(), n, completed, moves.data()));
        for (size_t c = 0; c < count; ++c) {
            uint64_t* childAt = childWords.data() + c * n;
            uint64_t* key = batchKeys.data() + c * words;
            PackedState::MakeChild(state.data(), n, moves[c], childAt);
            ctx.Packer().Pack(childAt, key);
            batchHash[c] = table.HashOf(key);
            table.Prefetch(batchHash[c]);
        }
        // The next state to expand is read as soon as this one is done.
        if (const uint32_t next = open.Peek(); next != NoParent) {
            table.PrefetchKey(next);
            __builtin_prefetch(&nodes[next]);
        }
        result.generated += count;

        for (size_t c = 0; c < count && goal == NoParent; ++c) {
            const uint64_t* key = batchKeys.data() + c * words;
            const StateTable::Entry entry = table.FindOrInsert(key, batchHash[c]);
            const PackedState::Move& move = moves[c];
            // The slot keeps g + 1 (0: dead), so most states seen before need no other memory.
            const uint16_t slotG = g >= 0xfffe ? 0xffff : static_cast<uint16_t>(g + 1);
            if (entry.fresh) {
                const int h = incremental ? ctx.Bound(ctx.Step(summary, state[move.i], state[move.j], move.from, move.to))
                                          : ctx.Evaluate(childWords.data() + c * n);
                assert(h == ctx.Evaluate(childWords.data() + c * n));
                nodes.push_back({current, g, move.i, move.j,
                                 static_cast<uint8_t>(h < 0 ? 255 : std::min(h, 254)), false});
                if (h < 0) {
                    nodes[entry.index].expanded = true;  // dead: never opened
                    continue;
                }
                StateTable::SetAux(entry.slot, slotG);
                // In A*, f of the state being expanded never exceeds the shortest win, so a
                // goal this cheap is a shortest one; the weighted search takes any goal.
                if (h == 0 && (!optimal || g <= static_cast<uint32_t>(f))) {
                    goal = entry.index;
                    break;
                }
                open.Push(entry.index, static_cast<int>(g) + weight * h);
                continue;
            }
            if (!optimal) continue;
            const uint16_t seenG = StateTable::Aux(entry.slot);
            if (seenG == 0 || (seenG != 0xffff && slotG >= seenG)) continue;
            Node& seen = nodes[entry.index];
            if (g >= seen.g) continue;
            // Reached by a shorter path: take it and open the state again.
            StateTable::SetAux(entry.slot, slotG);
            seen.parent = current;
            seen.from = move.i;
            seen.to = move.j;
            seen.g = g;
            seen.expanded = false;
            open.Push(entry.index, static_cast<int>(g) + seen.h);
        }
        if (goal == NoParent && table.Size() >= maxStates) limitHit = true;
    }

    result.states = table.Size();
    if (goal != NoParent) {
        result.status = SolveStatus::Winnable;
        result.shortest = optimal;
        result.moves = Reconstruct(board, ctx, nodes, goal);
        return result;
    }
    if (limitHit) {
        result.note = timeUp ? fmt::format("time limit of {} s reached", maxSeconds)
                             : fmt::format("state limit of {} reached", maxStates);
        return result;
    }
    result.status = SolveStatus::NotWinnable;
    result.note = fmt::format("no win among {} reachable states", result.states);
    return result;
}

}  // namespace

SolveResult LevelSolver::Solve(const LevelBoard& board, const SolveLimits& limits) {
    SolveResult result;
    if (std::string why = Unsupported(board); !why.empty()) {
        result.note = "cannot be solved: " + why;
        return result;
    }
    if (board.CompletionTarget() < 1) {
        result.status = SolveStatus::NotWinnable;
        result.note = fmt::format("{} spare screws leave no screw to complete", board.spareCount);
        return result;
    }
    if (board.IsWon()) {
        result.status = SolveStatus::Winnable;
        result.shortest = true;
        return result;
    }

    const SolverContext ctx(board);
    const auto started = Clock::now();
    const uint64_t exactStates = limits.shortest ? limits.maxStates : std::min(limits.exactStates, limits.maxStates);
    SolveResult exact = Search(board, ctx, exactStates, limits.maxSeconds, started, 1);
    if (exact.status != SolveStatus::Unknown || exactStates >= limits.maxStates || limits.shortest) return exact;

    // A shortest win is too costly to prove here: look for any win, and keep the count of
    // both searches.
    SolveResult quick = Search(board, ctx, limits.maxStates, limits.maxSeconds, started, 3);
    quick.states += exact.states;
    quick.expanded += exact.expanded;
    quick.generated += exact.generated;
    return quick;
}
