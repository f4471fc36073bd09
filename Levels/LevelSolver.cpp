#include "Levels/LevelSolver.h"

#include <bit>
#include <cassert>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "Levels/SolverContext.h"
#include "Levels/StateTable.h"

namespace {

constexpr uint32_t NoParent = std::numeric_limits<uint32_t>::max();

// Eight bytes a state. The move that made a state is not kept: the path is rebuilt at the
// end by finding each state among its parent's children.
struct Node {
    uint32_t parent;
    uint32_t g : 24;
    uint32_t h : 7;  // capped at MaxH; Dead: no win from here
    uint32_t expanded : 1;
};
constexpr int MaxH = 126;
constexpr uint32_t Dead = 127;
constexpr uint32_t MaxG = (1u << 24) - 2;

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
    size_t Bytes() const {
        size_t bytes = _buckets.capacity() * sizeof(_buckets[0]);
        for (const auto& b : _buckets) bytes += b.capacity() * sizeof(uint32_t);
        return bytes;
    }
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

}  // namespace

const char* SolveStatusName(SolveStatus status) {
    switch (status) {
        case SolveStatus::Winnable:
            return "winnable";
        case SolveStatus::NotWinnable:
            return "not winnable";
        case SolveStatus::Unknown:
            return "unknown";
    }
    return "unknown";
}

std::string LevelSolver::Unsupported(const LevelBoard& board) {
    if (board.screws.size() > 64)
        return fmt::format("{} screws are more than the solver's 64", board.screws.size());
    for (const LevelBoardScrew& s : board.screws) {
        if (s.capacity < 1 || s.capacity > PackedState::MaxCapacity)
            return fmt::format("screw {}: capacity {} is outside the solver's 1..{}", s.id,
                               s.capacity, PackedState::MaxCapacity);
        if (s.nuts.size() > static_cast<size_t>(s.capacity))
            return fmt::format("screw {}: {} nuts are more than its capacity {}", s.id,
                               s.nuts.size(), s.capacity);
        for (int32_t level : s.nuts)
            if (level < 0 || level >= PackedState::MaxLevels)
                return fmt::format("screw {}: nut level {} is outside 0..5", s.id, level);
        if (s.completed) {
            bool full = s.nuts.size() == static_cast<size_t>(s.capacity);
            for (int32_t level : s.nuts) full = full && level == s.nuts[0];
            if (!full)
                return fmt::format("screw {} is marked completed but is not full of one level",
                                   s.id);
        }
    }
    return {};
}

namespace {

using Clock = std::chrono::steady_clock;

// The two screws a move changes, as words before and after it.
struct MoveWords {
    uint64_t from, to, newFrom, newTo;
};

// The children of one expanded state, made before any is looked up.
struct Batch {
    std::vector<uint64_t> keys;  // `words` per child
    std::vector<uint8_t> from, to;
};

// The general state form: sorted 64-bit words (PackedState.h), packed for storage. Any
// board the solver takes.
class WideModel {
public:
    explicit WideModel(const SolverContext& ctx)
        : _ctx(ctx),
          _n(ctx.Screws()),
          _state(_n),
          _children(MaxChildren(_n) * _n),
          _moves(MaxChildren(_n)) {}

    static size_t MaxChildren(int n) { return static_cast<size_t>(n) * (n - 1) + 1; }
    int Words() const { return _ctx.Packer().PackedWords(); }
    int KeyBytes() const { return 8 * Words(); }

    // The start's key and bound.
    int Start(const LevelBoard& board, uint64_t* key) {
        _ctx.Encode(board, _state.data(), nullptr);
        _ctx.Packer().Pack(_state.data(), key);
        return _ctx.Evaluate(_state.data());
    }
    // Every move of the state: keys and sorted positions into the batch; their count.
    size_t Expand(const uint64_t* key, Batch& batch) {
        _ctx.Packer().Unpack(key, _state.data());
        const int completed = PackedState::CompletedPrefix(_state.data(), _n);
        const size_t count = static_cast<size_t>(
            PackedState::ListMoves(_state.data(), _n, completed, _moves.data()));
        const int words = Words();
        for (size_t c = 0; c < count; ++c) {
            uint64_t* child = _children.data() + c * _n;
            PackedState::MakeChild(_state.data(), _n, _moves[c], child);
            _ctx.Packer().Pack(child, batch.keys.data() + c * words);
            batch.from[c] = _moves[c].i;
            batch.to[c] = _moves[c].j;
        }
        if (_ctx.Incremental()) _summary = _ctx.Summarise(_state.data());
        return count;
    }
    // The bound of child c of the last expansion (-1: dead).
    int Bound(size_t c) const {
        if (!_ctx.Incremental()) return _ctx.Evaluate(_children.data() + c * _n);
        const PackedState::Move& m = _moves[c];
        const int h = _ctx.Bound(_ctx.Step(_summary, _state[m.i], _state[m.j], m.from, m.to));
        assert(h == _ctx.Evaluate(_children.data() + c * _n));
        return h;
    }
    // The two screws of child c's move, before and after it.
    MoveWords Change(size_t c) const {
        const PackedState::Move& m = _moves[c];
        return {_state[m.i], _state[m.j], m.from, m.to};
    }

private:
    const SolverContext& _ctx;
    int _n;
    std::vector<uint64_t> _state, _children;
    std::vector<PackedState::Move> _moves;
    SolverContext::Summary _summary;
};

// The form most levels take: one capacity of at most five, so a screw fits in 16 bits and
// the key is the sorted screws themselves, four to a word, with nothing to pack. A screw in
// play is 0x8000 | its nut bits; a completed one is its PackedState word (below 64). That
// keeps the order of the wide words, so this model makes the same children in the same
// order and the search goes exactly as with WideModel, only faster.
template <int W>
class CompactModel {
public:
    static bool Fits(const SolverContext& ctx) {
        return ctx.UniformCapacity() >= 1 && ctx.UniformCapacity() <= 5 && ctx.Screws() <= 64;
    }
    explicit CompactModel(const SolverContext& ctx)
        : _ctx(ctx),
          _n(ctx.Screws()),
          _words(W > 0 ? W : (_n + 3) / 4),
          _capacity(ctx.UniformCapacity()),
          _small(PackedState::SmallStackFacts()),
          _moves(WideModel::MaxChildren(_n)) {}

    int Words() const { return _words; }
    // Two bytes a screw; the rest of the last word is always zero.
    int KeyBytes() const { return 2 * _n; }

    int Start(const LevelBoard& board, uint64_t* key) {
        std::vector<uint64_t> words(_n);
        _ctx.Encode(board, words.data(), nullptr);
        uint16_t f[64 + 3] = {};
        for (int k = 0; k < _n; ++k) f[k] = FieldOf(words[k]);
        std::memcpy(key, f, sizeof(uint64_t) * _words);
        return _ctx.Evaluate(words.data());
    }

    size_t Expand(const uint64_t* key, Batch& batch) {
        using PackedState::GroupMask;
        std::memcpy(_f, key, sizeof(uint64_t) * (W > 0 ? W : _words));
        const int n = _n, C = _capacity;
        int completed = 0;
        while (completed < n && _f[completed] < InPlay) ++completed;

        // Facts of each screw in play, and by top level + 1 the screws that take it (0: the
        // empty ones), first of their run of equal screws only.
        uint8_t count[64], top[64], run[64];
        uint64_t takers[PackedState::MaxLevels + 1] = {};
        for (int k = completed; k < n; ++k) {
            const uint32_t e = _small[_f[k] & NutBits];
            count[k] = static_cast<uint8_t>(e & 15);
            top[k] = static_cast<uint8_t>(e >> 4 & 15);
            run[k] = static_cast<uint8_t>(e >> 8 & 15);
            const bool first = k == completed || _f[k - 1] != _f[k];
            if (first && count[k] < C) takers[top[k]] |= uint64_t{1} << k;
        }
        size_t made = 0;
        for (int i = completed; i < n; ++i) {
            if (count[i] == 0 || (i > completed && _f[i - 1] == _f[i])) continue;
            const int a = top[i];
            for (uint64_t targets = takers[a] | takers[0]; targets; targets &= targets - 1) {
                int j = std::countr_zero(targets);
                if (j == i) {
                    // The source heads a run of equal screws: its twin is the target.
                    if (j + 1 >= n || _f[j + 1] != _f[j]) continue;
                    ++j;
                }
                // A whole one-level stack onto an empty screw only swaps the two.
                if (count[j] == 0 && run[i] == count[i] && count[i] < C) continue;
                const int moved = std::min<int>(run[i], C - count[j]);
                const uint64_t block =
                    (PackedState::Ones * static_cast<uint64_t>(a)) & GroupMask(moved);
                CompactMove& m = _moves[made];
                m.from = static_cast<uint16_t>(
                    _f[i] & ~(GroupMask(count[i]) & ~GroupMask(count[i] - moved)));
                m.to = static_cast<uint16_t>(_f[j] | block << (3 * count[j]));
                if (count[j] + moved == C && (count[j] == 0 || run[j] == count[j]))
                    m.to = static_cast<uint16_t>(PackedState::MakeCompleted(a - 1));
                m.i = static_cast<uint8_t>(i);
                m.j = static_cast<uint8_t>(j);

                // The child is made where it is kept: copied whole, then its two fields put
                // in place. Making it aside and copying it over would read back 16-bit stores
                // as whole words, which the processor cannot forward and waits for.
                uint64_t* out = batch.keys.data() + made * _words;
                for (int w = 0; w < (W > 0 ? W : _words); ++w) out[w] = key[w];
                Field* child = reinterpret_cast<Field*>(out);
                const int p = PackedState::Replace(child, n, i, m.from);
                PackedState::Replace(child, n, j >= p && j < i ? j + 1 : j, m.to);
                batch.from[made] = m.i;
                batch.to[made] = m.j;
                ++made;
            }
        }
        if (_ctx.Incremental()) {
            uint64_t words[64];
            for (int k = 0; k < n; ++k) words[k] = WordOf(_f[k]);
            _summary = _ctx.Summarise(words);
        }
        return made;
    }

    int Bound(size_t c) const {
        const CompactMove& m = _moves[c];
        return _ctx.Bound(
            _ctx.Step(_summary, WordOf(_f[m.i]), WordOf(_f[m.j]), WordOf(m.from), WordOf(m.to)));
    }
    MoveWords Change(size_t c) const {
        const CompactMove& m = _moves[c];
        return {WordOf(_f[m.i]), WordOf(_f[m.j]), WordOf(m.from), WordOf(m.to)};
    }

private:
    // A key's 16-bit fields, read and written in the words that hold it.
    using Field = uint16_t __attribute__((__may_alias__));
    static constexpr uint16_t InPlay = 0x8000;
    static constexpr uint16_t NutBits = 0x7fff;
    struct CompactMove {
        uint16_t from, to;
        uint8_t i, j;
    };
    static uint16_t FieldOf(uint64_t w) {
        return PackedState::IsCompleted(w) ? static_cast<uint16_t>(w)
                                           : static_cast<uint16_t>(InPlay | PackedState::Nuts(w));
    }
    uint64_t WordOf(uint16_t f) const {
        return f < InPlay ? f : (f & NutBits) | static_cast<uint64_t>(_capacity) << 60;
    }

    const SolverContext& _ctx;
    int _n, _words, _capacity;
    const uint32_t* _small;
    uint16_t _f[64 + 3] = {};  // the expanded state; zero past the last screw
    std::vector<CompactMove> _moves;
    SolverContext::Summary _summary;
};

// The found path as screw ids: each state is found again among its parent's children, which
// gives the move's sorted positions, and the move is replayed on the real board to turn them
// into ids.
template <class Model>
std::vector<LevelMove> Reconstruct(const LevelBoard& start, const SolverContext& ctx, Model& model,
                                   const StateTable& table, const BlockArray<Node>& nodes,
                                   uint32_t goal) {
    std::vector<uint32_t> chain;
    for (uint32_t k = goal; k != NoParent; k = nodes[k].parent) chain.push_back(k);
    const int n = ctx.Screws(), words = model.Words();
    const size_t maxChildren = WideModel::MaxChildren(n);
    Batch batch{std::vector<uint64_t>(maxChildren * words), std::vector<uint8_t>(maxChildren),
                std::vector<uint8_t>(maxChildren)};
    std::vector<uint64_t> parent(words), child(words), sorted(n);
    std::vector<int> boardIndex(n);
    LevelBoard board = start;
    std::vector<LevelMove> moves;
    for (size_t k = chain.size() - 1; k > 0; --k) {
        table.CopyKey(chain[k], parent.data());
        table.CopyKey(chain[k - 1], child.data());
        const size_t count = model.Expand(parent.data(), batch);
        size_t c = 0;
        while (c < count && !std::equal(child.begin(), child.end(), batch.keys.begin() + c * words))
            ++c;
        assert(c < count);
        ctx.Encode(board, sorted.data(), boardIndex.data());
        const int from = boardIndex[batch.from[c]], to = boardIndex[batch.to[c]];
        LevelMove move{board.screws[from].id, board.screws[to].id, 0};
        move.nuts = board.Apply(from, to);
        moves.push_back(move);
    }
    return moves;
}

// The order the depth-first search tries a state's moves in, lower first: a move that
// completes a screw, then by how many nuts its target holds after it. Putting a run on the
// lowest stack that takes it keeps room where it is scarce: on tight boards (no empty screw,
// a few free places) the other orders tried wandered through tens of thousands of states
// where this one needs a few hundred.
inline int MoveOrder(const MoveWords& m) {
    if (PackedState::IsCompleted(m.newTo)) return 0;
    return 1 + PackedState::Count(m.newTo);
}

// The order of the search without a bound: a completion, then by where the free places go,
// then as MoveOrder. The free places on the board never change in number (nuts only move), and
// a move that leaves them on fewer screws (it fills its target, or takes from a screw that had
// room already) keeps a place where a long run fits; one that spreads them (it opens a full
// screw and leaves its target short) is tried last. Without a bound the search follows its
// first moves a long way, and spreading the room early is what most often led it into a
// corner it had to search whole before turning back.
inline int OpenOrder(const MoveWords& m) {
    using namespace PackedState;
    if (IsCompleted(m.newTo)) return 0;
    const int spread = 1 + (Count(m.from) == Capacity(m.from) ? 1 : 0) -
                       (Count(m.newTo) == Capacity(m.newTo) ? 1 : 0);
    return 1 + spread * 16 + Count(m.newTo);
}

// How a search ended: with its answer (a win, or a proof of none), at a limit, or having seen
// every state its bound let it reach, when the bound cut some.
enum class SearchEnd { Answer, StateLimit, TimeLimit, Cut };

// One search, run in steps. weight 1: A* (a shortest win, states reopened when a shorter
// path turns up); weight > 1: f = g + weight * h, which heads for a win much faster and
// takes the first one it meets.
class SearchRun {
public:
    virtual ~SearchRun() = default;
    // Expands up to `expansions` states; true once the answer is in.
    virtual bool Step(uint64_t expansions) = 0;
    virtual SolveResult& Result() = 0;
    virtual SearchEnd End() const = 0;
};

template <class Model, int W = 0>
class Search final : public SearchRun {
public:
    Search(const LevelBoard& board, const SolverContext& ctx, uint64_t maxStates, double maxSeconds,
           Clock::time_point started, int weight)
        : _board(board),
          _ctx(ctx),
          _maxStates(maxStates),
          _maxSeconds(maxSeconds),
          _started(started),
          _weight(weight),
          _optimal(weight == 1),
          _model(ctx),
          _words(_model.Words()),
          _table(_words, _model.KeyBytes()) {
        SolveResult& result = _result;
        const int n = ctx.Screws();
        std::vector<uint64_t> packed(_words);
        _current.resize(_words);
        const int h0 = _model.Start(board, packed.data());
        StateTable::SetAux(_table.FindOrInsert(packed.data()).slot, 1);
        result.states = 1;
        if (h0 < 0) {
            result.status = SolveStatus::NotWinnable;
            result.note =
                "too few nuts of some colour are left to fill the screws still to complete";
            _done = true;
            return;
        }
        _nodes.push_back({NoParent, 0, static_cast<uint32_t>(std::min(h0, MaxH)), 0});
        _open.Push(0, weight * _nodes[0].h);
        // The moves of one state are made first and their slots prefetched, then looked up:
        // the look-ups are what a large search waits for, and this way they wait together.
        const size_t maxChildren = WideModel::MaxChildren(n);
        _batch = Batch{std::vector<uint64_t>(maxChildren * _words),
                       std::vector<uint8_t>(maxChildren), std::vector<uint8_t>(maxChildren)};
        _hashes.resize(maxChildren);
    }

    SolveResult& Result() override { return _result; }
    SearchEnd End() const override {
        return _goal != NoParent ? SearchEnd::Answer
               : _timeUp         ? SearchEnd::TimeLimit
               : _limitHit       ? SearchEnd::StateLimit
                                 : SearchEnd::Answer;
    }

    bool Step(uint64_t expansions) override {
        if (_done) return true;
        SolveResult& result = _result;
        const int words = _words, weight = _weight;
        const bool optimal = _optimal;
        const double maxSeconds = _maxSeconds;
        const auto started = _started;
        const uint64_t maxStates = _maxStates;
        auto& table = _table;
        auto& nodes = _nodes;
        auto& open = _open;
        auto& model = _model;
        auto& batch = _batch;
        auto& hashes = _hashes;
        auto& current = _current;
        bool& limitHit = _limitHit;
        bool& timeUp = _timeUp;
        uint32_t& goal = _goal;
        const uint64_t stopAt =
            expansions > UINT64_MAX - result.expanded ? UINT64_MAX : result.expanded + expansions;

        while (!open.Empty() && goal == NoParent && !limitHit && result.expanded < stopAt) {
            int f = 0;
            const uint32_t at = open.Pop(f);
            const Node node = nodes[at];
            if (node.expanded || static_cast<int>(node.g) + weight * static_cast<int>(node.h) != f)
                continue;  // stale
            if (node.h == 0) {
                goal = at;  // popped in order of f
                break;
            }
            nodes[at].expanded = 1;
            ++result.expanded;
            // Looked at on every state: on a board of thousands of screws one expansion alone can
            // take longer than a small budget, and a clock read costs little beside it.
            if (maxSeconds > 0 &&
                std::chrono::duration<double>(Clock::now() - started).count() > maxSeconds) {
                limitHit = timeUp = true;
                break;
            }
            if (node.g >= MaxG) continue;  // no deeper: a path this long is never a short answer
            const uint32_t g = node.g + 1;
            table.CopyKey(at, current.data());
            const size_t count = model.Expand(current.data(), batch);
            for (size_t c = 0; c < count; ++c) {
                hashes[c] = table.template HashOf<W>(batch.keys.data() + c * words);
                table.Prefetch(hashes[c]);
            }
            // The next state to expand is read as soon as this one is done.
            if (const uint32_t next = open.Peek(); next != NoParent) {
                table.PrefetchKey(next);
                __builtin_prefetch(&nodes[next]);
            }
            result.generated += count;

            for (size_t c = 0; c < count && goal == NoParent; ++c) {
                const StateTable::Entry entry =
                    table.template FindOrInsert<W>(batch.keys.data() + c * words, hashes[c]);
                // The slot keeps g + 1 (0: dead), so most states seen before need no other memory.
                const uint16_t slotG = g >= 0xfffe ? 0xffff : static_cast<uint16_t>(g + 1);
                if (entry.fresh) {
                    const int h = model.Bound(c);
                    const uint32_t stored = h < 0 ? Dead : static_cast<uint32_t>(std::min(h, MaxH));
                    nodes.push_back(
                        {at, g, stored, h < 0 ? 1u : 0u});  // a dead state is never opened
                    if (h < 0) continue;
                    StateTable::SetAux(entry.slot, slotG);
                    // In A*, f of the state being expanded never exceeds the shortest win, so a
                    // goal this cheap is a shortest one; the weighted search takes any goal.
                    if (h == 0 && (!optimal || g <= static_cast<uint32_t>(f))) {
                        goal = entry.index;
                        break;
                    }
                    open.Push(entry.index, static_cast<int>(g) + weight * static_cast<int>(stored));
                    continue;
                }
                if (!optimal) continue;
                const uint16_t seenG = StateTable::Aux(entry.slot);
                if (seenG == 0 || (seenG != 0xffff && slotG >= seenG)) continue;
                Node& seen = nodes[entry.index];
                if (g >= seen.g) continue;
                // Reached by a shorter path: take it and open the state again.
                StateTable::SetAux(entry.slot, slotG);
                seen.parent = at;
                seen.g = g;
                seen.expanded = 0;
                open.Push(entry.index, static_cast<int>(g) + static_cast<int>(seen.h));
            }
            if (goal == NoParent && table.Size() >= maxStates) limitHit = true;
        }
        // Kept up to date between steps: a search running beside this one counts them in.
        result.states = table.Size();
        result.bytes = table.Bytes() + nodes.Bytes() + open.Bytes();
        if (!open.Empty() && goal == NoParent && !limitHit) return false;
        _done = true;
        if (goal != NoParent) {
            result.status = SolveStatus::Winnable;
            result.moves = Reconstruct(_board, _ctx, model, table, nodes, goal);
            // No win is shorter than the start's bound: a weighted search's win that long is a
            // shortest one too.
            result.shortest = optimal || (nodes[0].h < MaxH &&
                                          result.moves.size() == static_cast<size_t>(nodes[0].h));
            return true;
        }
        if (limitHit) {
            result.note = timeUp ? fmt::format("time limit of {} s reached", maxSeconds)
                                 : fmt::format("state limit of {} reached", maxStates);
            return true;
        }
        result.status = SolveStatus::NotWinnable;
        result.note = fmt::format("no win among {} reachable states", result.states);
        return true;
    }

private:
    const LevelBoard& _board;
    const SolverContext& _ctx;
    uint64_t _maxStates;
    double _maxSeconds;
    Clock::time_point _started;
    int _weight;
    bool _optimal;
    Model _model;
    int _words;
    StateTable _table;
    BlockArray<Node> _nodes;
    BucketQueue _open;
    Batch _batch;
    std::vector<uint64_t> _hashes, _current;
    SolveResult _result;
    bool _limitHit = false, _timeUp = false, _done = false;
    uint32_t _goal = NoParent;
};

// A depth-first search over the states A* sees. With a bound (>= 0) it keeps to states
// with g + h <= bound, and a state met again by a shorter path is searched again from it (the
// shorter path leaves room under the bound); without one, each state is expanded once. The
// moves of a state are tried in MoveOrder (OpenOrder without a bound), then lowest h, then the
// order they came in.
// A win met is taken as it is; the search's end with no win is a proof only when the bound
// cut nothing (Cut()).
template <class Model, int W = 0>
class DepthFirst final : public SearchRun {
public:
    DepthFirst(const LevelBoard& board, const SolverContext& ctx, uint64_t maxStates,
               double maxSeconds, Clock::time_point started, int slack)
        : _board(board),
          _ctx(ctx),
          _maxStates(maxStates),
          _maxSeconds(maxSeconds),
          _started(started),
          _model(ctx),
          _words(_model.Words()),
          _table(_words, _model.KeyBytes()) {
        const int n = ctx.Screws();
        std::vector<uint64_t> packed(_words);
        _current.resize(_words);
        const int h0 = _model.Start(board, packed.data());
        StateTable::SetAux(_table.FindOrInsert(packed.data()).slot, 1);
        _result.states = 1;
        if (h0 < 0) {
            _result.status = SolveStatus::NotWinnable;
            _result.note =
                "too few nuts of some colour are left to fill the screws still to complete";
            _done = true;
            return;
        }
        _h0 = h0;
        _bound = slack < 0 ? -1 : h0 + slack;
        _nodes.push_back({NoParent, 0, static_cast<uint32_t>(std::min(h0, MaxH)), 0});
        _stack.push_back(0);
        const size_t maxChildren = WideModel::MaxChildren(n);
        _batch = Batch{std::vector<uint64_t>(maxChildren * _words),
                       std::vector<uint8_t>(maxChildren), std::vector<uint8_t>(maxChildren)};
        _hashes.resize(maxChildren);
        _next.reserve(maxChildren);
    }

    SolveResult& Result() override { return _result; }
    SearchEnd End() const override {
        return _goal != NoParent ? SearchEnd::Answer
               : _timeUp         ? SearchEnd::TimeLimit
               : _limitHit       ? SearchEnd::StateLimit
               : _cut            ? SearchEnd::Cut
                                 : SearchEnd::Answer;
    }

    bool Step(uint64_t expansions) override {
        if (_done) return true;
        SolveResult& result = _result;
        const int words = _words, bound = _bound;
        const uint64_t stopAt =
            expansions > UINT64_MAX - result.expanded ? UINT64_MAX : result.expanded + expansions;
        while (!_stack.empty() && _goal == NoParent && !_limitHit && result.expanded < stopAt) {
            const uint32_t at = _stack.back();
            _stack.pop_back();
            ++result.expanded;
            if (_maxSeconds > 0 &&
                std::chrono::duration<double>(Clock::now() - _started).count() > _maxSeconds) {
                _limitHit = _timeUp = true;
                break;
            }
            const uint32_t g = _nodes[at].g + 1;
            if (g > MaxG) {
                // Not followed further: the search can no longer prove there is no win.
                _cut = true;
                continue;
            }
            _table.CopyKey(at, _current.data());
            const size_t count = _model.Expand(_current.data(), _batch);
            for (size_t c = 0; c < count; ++c) {
                _hashes[c] = _table.template HashOf<W>(_batch.keys.data() + c * words);
                _table.Prefetch(_hashes[c]);
            }
            result.generated += count;
            _next.clear();
            const uint16_t slotG = g >= 0xfffe ? 0xffff : static_cast<uint16_t>(g + 1);
            for (size_t c = 0; c < count; ++c) {
                // Without a bound only a fresh state needs its h.
                int h = bound >= 0 ? _model.Bound(c) : 0;
                if (bound >= 0 && h >= 0 && static_cast<int>(g) + h > bound) {
                    _cut = true;
                    continue;
                }
                const StateTable::Entry entry =
                    _table.template FindOrInsert<W>(_batch.keys.data() + c * words, _hashes[c]);
                if (entry.fresh && bound < 0) h = _model.Bound(c);
                if (!entry.fresh) {
                    // Under a bound, a shorter way to a state may reach what the longer one
                    // could not.
                    if (bound < 0) continue;
                    const uint16_t seenG = StateTable::Aux(entry.slot);
                    if (seenG == 0 || (seenG != 0xffff && slotG >= seenG)) continue;
                    Node& seen = _nodes[entry.index];
                    if (g >= seen.g) continue;
                    StateTable::SetAux(entry.slot, slotG);
                    seen.parent = at;
                    seen.g = g;
                } else {
                    _nodes.push_back(
                        {at, g, h < 0 ? Dead : static_cast<uint32_t>(std::min(h, MaxH)), 1});
                    if (h < 0) continue;  // the slot keeps 0: dead
                    StateTable::SetAux(entry.slot, slotG);
                    if (h == 0) {
                        _goal = entry.index;
                        break;
                    }
                }
                const MoveWords change = _model.Change(c);
                const uint64_t order =
                    static_cast<uint64_t>(bound >= 0 ? MoveOrder(change) : OpenOrder(change));
                _next.push_back(order << 40 | static_cast<uint64_t>(h) << 32 | entry.index);
            }
            if (_goal != NoParent) break;
            // Best last, so that it is taken first; ties keep the order the moves came in.
            std::sort(_next.begin(), _next.end(), std::greater<>());
            for (uint64_t e : _next) _stack.push_back(static_cast<uint32_t>(e));
            if (!_stack.empty()) _table.PrefetchKey(_stack.back());
            if (_table.Size() >= _maxStates) _limitHit = true;
        }
        // Kept up to date between steps: a search running beside this one counts them in.
        result.states = _table.Size();
        result.bytes = _table.Bytes() + _nodes.Bytes() + _stack.capacity() * sizeof(uint32_t);
        if (!_stack.empty() && _goal == NoParent && !_limitHit) return false;
        _done = true;
        if (_goal != NoParent) {
            result.status = SolveStatus::Winnable;
            result.moves = Reconstruct(_board, _ctx, _model, _table, _nodes, _goal);
            // No win is shorter than the start's bound: one that long is a shortest one.
            result.shortest = result.moves.size() == static_cast<size_t>(_h0);
            return true;
        }
        if (_limitHit) {
            result.note = _timeUp ? fmt::format("time limit of {} s reached", _maxSeconds)
                                  : fmt::format("state limit of {} reached", _maxStates);
            return true;
        }
        if (_cut) {
            result.note = fmt::format("no win within {} moves", bound >= 0 ? bound : MaxG);
            return true;
        }
        result.status = SolveStatus::NotWinnable;
        result.note = fmt::format("no win among {} reachable states", result.states);
        return true;
    }

private:
    const LevelBoard& _board;
    const SolverContext& _ctx;
    uint64_t _maxStates;
    double _maxSeconds;
    Clock::time_point _started;
    Model _model;
    int _words;
    int _h0 = 0, _bound = -1;
    StateTable _table;
    BlockArray<Node> _nodes;
    std::vector<uint32_t> _stack;
    Batch _batch;
    std::vector<uint64_t> _hashes, _current, _next;
    SolveResult _result;
    bool _limitHit = false, _timeUp = false, _done = false, _cut = false;
    uint32_t _goal = NoParent;
};

// Run<Model, W> for the board's state form: up to 16 screws the key is at most four words,
// and its width is then fixed when compiling. `extra` is the search's own parameter (the
// weight of a Search, the slack of a DepthFirst).
template <template <class, int> class Run>
std::unique_ptr<SearchRun> StartRun(bool compact, const LevelBoard& board, const SolverContext& ctx,
                                    uint64_t maxStates, double maxSeconds,
                                    Clock::time_point started, int extra) {
    if (compact) {
        switch ((ctx.Screws() + 3) / 4) {
            case 1:
                return std::make_unique<Run<CompactModel<1>, 1>>(board, ctx, maxStates, maxSeconds,
                                                                 started, extra);
            case 2:
                return std::make_unique<Run<CompactModel<2>, 2>>(board, ctx, maxStates, maxSeconds,
                                                                 started, extra);
            case 3:
                return std::make_unique<Run<CompactModel<3>, 3>>(board, ctx, maxStates, maxSeconds,
                                                                 started, extra);
            case 4:
                return std::make_unique<Run<CompactModel<4>, 4>>(board, ctx, maxStates, maxSeconds,
                                                                 started, extra);
            default:
                return std::make_unique<Run<CompactModel<0>, 0>>(board, ctx, maxStates, maxSeconds,
                                                                 started, extra);
        }
    }
    return std::make_unique<Run<WideModel, 0>>(board, ctx, maxStates, maxSeconds, started, extra);
}

}  // namespace

// States the bounded depth-first searches of an any-win solve share, one bound after another.
// Proofs of no win come from the search without a bound beside them, which pays for this much
// more than it would alone.
constexpr uint64_t BoundedStates = 20'000;
// The schedule of an any-win solve, in expansions: the bounded searches run alone for the first
// SolveLimits::boundedAlone (most boards are answered by then, and untouched), then the search
// without a bound joins them and takes the first OpenPart of every Round until one of them
// answers. Three parts of four stay with the bounded searches: where the start's bound is exact
// they are the quicker, and a board they answer soon after the other joins should not wait
// much longer.
constexpr uint64_t Round = 64;
constexpr uint64_t OpenPart = 16;
// After SolveLimits::weightedFrom expansions of the solve, the search without a bound is a
// weighted one (f = g + OpenWeight * h), started afresh in the depth-first one's place. A
// depth-first search follows its first moves a long way: on tight boards (one spare, a few free
// places) one early move into a corner with no win cost it hundreds of thousands of states, where
// the weighted search, kept near the states the bound still thinks close, finds the win in a tenth
// of them. Before this many the depth-first one is the quicker, on the many boards it answers soon.
// The weighted search sees every state it can reach as well, so it proves no win as the other did,
// and the few thousand states the depth-first one saw first are all a proof pays for the change.
constexpr int OpenWeight = 2;
// Not an any-win solve.
constexpr int NoSlack = -2;

// The board and its context outlive the searches that point at them.
struct LevelSearch::Impl {
    LevelBoard board;
    SolveLimits limits;
    std::optional<SolverContext> ctx;
    Clock::time_point started;
    uint64_t exactStates = 0;
    bool compact = false;
    std::unique_ptr<SearchRun> run;
    bool quick = false;  // the second search is running
    SolveResult exact;   // the first search's answer, once the second runs
    // Any win: the bounded search running (`run`), the bound over the start's it keeps to, and
    // the counts of the bounded ones before it; the search without a bound beside it, once
    // started; the expansions given to both so far, which the schedule follows.
    int slack = NoSlack;
    SolveResult spent;
    std::unique_ptr<SearchRun> open;
    bool openStarted = false;
    uint64_t given = 0;
    SolveResult result;
    bool done = false;

    std::unique_ptr<SearchRun> Start(int withSlack, uint64_t states) const {
        return StartRun<DepthFirst>(compact, board, *ctx, std::min(states, limits.maxStates),
                                    limits.maxSeconds, started, withSlack);
    }
    std::unique_ptr<SearchRun> StartWeighted() const {
        return StartRun<Search>(compact, board, *ctx, limits.maxStates, limits.maxSeconds, started,
                                OpenWeight);
    }
    // The search without a bound is the weighted one; the counts of the depth-first one before.
    bool weighted = false;
    SolveResult dropped;
    bool StepAnyWin(uint64_t expansions);
    // The answer of a finished search (the one without a bound, or a bounded one), with the
    // counts of every search of the solve.
    void Finish(SolveResult r, bool fromOpen);
};

LevelSearch::LevelSearch(const LevelBoard& board, const SolveLimits& limits)
    : _impl(std::make_unique<Impl>()) {
    Impl& s = *_impl;
    s.board = board;
    s.limits = limits;
    auto finish = [&](SolveStatus status, std::string note) {
        s.result.status = status;
        s.result.note = std::move(note);
        s.done = true;
    };
    if (std::string why = LevelSolver::Unsupported(board); !why.empty()) {
        finish(SolveStatus::Unknown, "cannot be solved: " + why);
        return;
    }
    if (board.CompletionTarget() < 1) {
        finish(SolveStatus::NotWinnable,
               fmt::format("{} spare screws leave no screw to complete", board.spareCount));
        return;
    }
    if (board.IsWon()) {
        s.result.shortest = true;
        finish(SolveStatus::Winnable, {});
        return;
    }
    s.ctx.emplace(s.board);
    s.started = Clock::now();
    s.exactStates =
        limits.shortest ? limits.maxStates : std::min(limits.exactStates, limits.maxStates);
    s.compact = limits.compactStates && CompactModel<0>::Fits(*s.ctx);
    if (limits.anyWin && !limits.shortest) {
        s.slack = 0;
        s.run = s.Start(s.slack, BoundedStates);
        return;
    }
    s.run = StartRun<Search>(s.compact, s.board, *s.ctx, s.exactStates, limits.maxSeconds,
                             s.started, 1);
}

LevelSearch::~LevelSearch() = default;
LevelSearch::LevelSearch(LevelSearch&&) noexcept = default;
LevelSearch& LevelSearch::operator=(LevelSearch&&) noexcept = default;

const SolveResult& LevelSearch::Result() const {
    return _impl->result;
}

void LevelSearch::Impl::Finish(SolveResult r, bool fromOpen) {
    // The other search, if still running, held its states beside the finished one's; the
    // bounded searches held theirs one after another.
    SearchRun* beside = fromOpen ? run.get() : open.get();
    const uint64_t besideBytes = beside ? beside->Result().bytes : 0;
    const uint64_t boundedBytes = std::max(spent.bytes, fromOpen ? besideBytes : r.bytes);
    r.bytes = boundedBytes + (fromOpen ? r.bytes : besideBytes);
    for (const SolveResult* o : {&spent, &dropped, beside ? &beside->Result() : nullptr}) {
        if (!o) continue;
        r.states += o->states;
        r.expanded += o->expanded;
        r.generated += o->generated;
    }
    result = std::move(r);
    done = true;
    run.reset();
    open.reset();
}

bool LevelSearch::Impl::StepAnyWin(uint64_t expansions) {
    while (!done) {
        const uint64_t alone = limits.boundedAlone;
        if (!openStarted && (given >= alone || !run)) {
            weighted = given >= limits.weightedFrom;
            open = weighted ? StartWeighted() : Start(-1, limits.maxStates);
            openStarted = true;
        }
        if (!weighted && open && given >= limits.weightedFrom) {
            dropped = std::move(open->Result());
            open = StartWeighted();
            weighted = true;
        }
        // Who takes the next expansions, and how many before the schedule turns.
        const bool both = run && open;
        const uint64_t at = given >= alone ? (given - alone) % Round : 0;
        const bool toOpen = !run || (both && at < OpenPart);
        uint64_t chunk = UINT64_MAX;
        if (!openStarted)
            chunk = alone - given;
        else if (both)
            chunk = toOpen ? OpenPart - at : Round - at;
        if (!weighted && openStarted && given < limits.weightedFrom)
            chunk = std::min(chunk, limits.weightedFrom - given);
        chunk = std::min(chunk, expansions);
        SearchRun& searching = toOpen ? *open : *run;
        const uint64_t before = searching.Result().expanded;
        const bool finished = searching.Step(chunk);
        const uint64_t used = searching.Result().expanded - before;
        given += used;
        expansions -= std::min(used, expansions);
        if (!finished) {
            if (expansions == 0) return false;
            continue;
        }
        if (toOpen) {
            // Without a bound the search settles it either way, or stops at a limit.
            Finish(std::move(open->Result()), true);
            break;
        }
        SolveResult r = std::move(run->Result());
        const SearchEnd end = run->End();
        run.reset();
        // A bounded search that met no win, by its bound or by its share of the states: the
        // next bound while the share lasts, then the search without a bound alone.
        const bool shareSpent = end == SearchEnd::StateLimit && r.states < limits.maxStates;
        if (end != SearchEnd::Cut && !shareSpent) {
            Finish(std::move(r), false);
            break;
        }
        const uint64_t bounded = spent.states + r.states;
        spent.states = bounded;
        spent.expanded += r.expanded;
        spent.generated += r.generated;
        spent.bytes = std::max(spent.bytes, r.bytes);
        if (end == SearchEnd::Cut && bounded < BoundedStates) {
            ++slack;
            run = Start(slack, BoundedStates - bounded);
        }
        if (expansions == 0) return false;
    }
    return true;
}

bool LevelSearch::Step(uint64_t expansions) {
    Impl& s = *_impl;
    if (s.slack != NoSlack) return s.done || s.StepAnyWin(expansions);
    while (!s.done) {
        const uint64_t before = s.run->Result().expanded;
        const bool finished = s.run->Step(expansions);
        const uint64_t used = s.run->Result().expanded - before;
        expansions = used >= expansions ? 0 : expansions - used;
        if (!finished) return false;
        SolveResult r = std::move(s.run->Result());
        s.run.reset();
        if (s.quick) {
            // Keep the count of both searches.
            r.states += s.exact.states;
            r.expanded += s.exact.expanded;
            r.generated += s.exact.generated;
            r.bytes = std::max(r.bytes, s.exact.bytes);
        } else if (r.status == SolveStatus::Unknown && s.exactStates < s.limits.maxStates &&
                   !s.limits.shortest) {
            // A shortest win is too costly to prove here: look for any win.
            s.exact = std::move(r);
            s.quick = true;
            s.run = StartRun<Search>(s.compact, s.board, *s.ctx, s.limits.maxStates,
                                     s.limits.maxSeconds, s.started, 3);
            if (expansions == 0) return false;
            continue;
        }
        s.result = std::move(r);
        s.done = true;
    }
    return true;
}

SolveResult LevelSolver::Solve(const LevelBoard& board, const SolveLimits& limits) {
    LevelSearch search(board, limits);
    search.Step(UINT64_MAX);
    return search.Result();
}
