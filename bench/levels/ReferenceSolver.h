#pragma once
// The level solver as it stood before its states were made cheaper to store and to step,
// kept whole so that the benchmark can run the two side by side on the same machine.
// Not used by the tool; included by the benchmark alone (one translation unit).

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "tools/levels/LevelBoard.h"
#include "tools/levels/LevelSolver.h"

namespace reference_solver {

// The search's compact board. Internal to the level solver and the level analysis.
//
// A board is N 64-bit words, one per screw, kept sorted. Position on the board never
// matters to the rules, so sorting makes boards that differ only by the order of their
// screws the same state, and equal screws sit side by side (a move from or to either of
// two equal screws has the same outcome: only one of them is tried).
//
// Word of a screw in play: capacity in bits 60..63; nut i (0 = bottom) in bits 3i..3i+2 as
// level + 1, so an empty slot is 0 and the nut count follows from the highest set bit.
// Word of a completed screw: its level + 1 (below 1 << 60, so completed screws sort first).
//
// For storage a state is packed into fewer words: each screw takes 4 + 3 * maxCapacity bits.


namespace PackedState {

inline constexpr int MaxCapacity = 15;  // 3 bits per nut below the capacity field: 20 would fit, 15 keeps the packed form small
inline constexpr int MaxLevels = 6;
inline constexpr uint64_t NutMask = (1ull << 60) - 1;
inline constexpr uint64_t InPlay = 1ull << 60;
// Bit 0 of each of the 20 three-bit groups.
inline constexpr uint64_t Ones = 0x0249249249249249ull;

inline int Capacity(uint64_t w) { return static_cast<int>(w >> 60); }
inline uint64_t Nuts(uint64_t w) { return w & NutMask; }
inline bool IsCompleted(uint64_t w) { return w < InPlay; }
inline int Count(uint64_t w) { return (std::bit_width(Nuts(w)) + 2) / 3; }
inline uint64_t GroupMask(int groups) { return (1ull << (3 * groups)) - 1; }
// The top nut's level + 1 (0 for an empty screw).
inline int Top(uint64_t w, int count) {
    return count == 0 ? 0 : static_cast<int>((w >> (3 * (count - 1))) & 7);
}
// Length of the run of equal nuts at the top.
inline int Run(uint64_t w, int count, int top) {
    uint64_t diff = Nuts(w) ^ ((Ones * static_cast<uint64_t>(top)) & GroupMask(count));
    return count - (std::bit_width(diff) + 2) / 3;
}
// Set bits, without assuming a popcount instruction (the portable build calls a library
// routine for std::popcount).
inline int PopCount(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}
// Neighbouring nuts of different levels in a non-empty screw.
inline int Boundaries(uint64_t w) {
    uint64_t x = Nuts(w);
    uint64_t y = x ^ (x >> 3);  // group i: nut i against nut i + 1 (the top against nothing)
    uint64_t z = (y | (y >> 1) | (y >> 2)) & Ones;
    return PopCount(z) - 1;
}

inline uint64_t MakeScrew(int capacity, const int32_t* levels, int count) {
    uint64_t w = static_cast<uint64_t>(capacity) << 60;
    for (int i = 0; i < count; ++i) w |= static_cast<uint64_t>(levels[i] + 1) << (3 * i);
    return w;
}
inline uint64_t MakeCompleted(int level) { return static_cast<uint64_t>(level + 1); }

// Packs sorted words into `out` (PackedWords() long) and back. Each screw takes a fixed
// field and no field straddles two words, so packing is a shift and an or per screw.
// With one capacity throughout the field holds the nuts alone, and a completed screw is
// written as 7 (a group no nut uses) with its level + 1 above; otherwise a 4-bit capacity
// sits above the nuts and a completed screw has capacity 0.
class Packer {
public:
    Packer() = default;
    Packer(int screws, int maxCapacity, int uniformCapacity)
        : _screws(screws), _nutBits(3 * maxCapacity), _uniformCapacity(uniformCapacity) {
        _bits = uniformCapacity > 0 ? std::max(_nutBits, 6) : _nutBits + 4;
        const int perWord = 64 / _bits;
        _words = (screws + perWord - 1) / perWord;
        _mask = _bits == 64 ? ~0ull : (1ull << _bits) - 1;
        for (int i = 0; i < screws && i < 64; ++i) {
            _word[i] = static_cast<uint8_t>(i / perWord);
            _shift[i] = static_cast<uint8_t>((i % perWord) * _bits);
        }
    }
    int Screws() const { return _screws; }
    int PackedWords() const { return _words; }

    void Pack(const uint64_t* s, uint64_t* out) const {
        for (int w = 0; w < _words; ++w) out[w] = 0;
        for (int i = 0; i < _screws; ++i) {
            const uint64_t x = s[i];
            uint64_t v;
            if (_uniformCapacity > 0)
                v = IsCompleted(x) ? 7 | (x << 3) : Nuts(x);
            else
                v = IsCompleted(x) ? x : Nuts(x) | (static_cast<uint64_t>(Capacity(x)) << _nutBits);
            out[_word[i]] |= v << _shift[i];
        }
    }

    void Unpack(const uint64_t* in, uint64_t* s) const {
        const uint64_t nutMask = (1ull << _nutBits) - 1;
        for (int i = 0; i < _screws; ++i) {
            const uint64_t v = (in[_word[i]] >> _shift[i]) & _mask;
            if (_uniformCapacity > 0) {
                s[i] = (v & 7) == 7 ? v >> 3 : v | (static_cast<uint64_t>(_uniformCapacity) << 60);
            } else {
                const uint64_t capacity = v >> _nutBits;
                s[i] = capacity == 0 ? v : (v & nutMask) | (capacity << 60);
            }
        }
    }

private:
    int _screws = 0;
    int _nutBits = 0;
    int _uniformCapacity = 0;
    int _bits = 0;
    int _words = 0;
    uint64_t _mask = 0;
    uint8_t _word[64] = {};
    uint8_t _shift[64] = {};
};

inline uint64_t Mix(uint64_t x) {
    x ^= x >> 32;
    x *= 0xd6e8feb86659fd93ull;
    x ^= x >> 32;
    x *= 0xd6e8feb86659fd93ull;
    x ^= x >> 32;
    return x;
}

inline uint64_t Hash(const uint64_t* packed, int words) {
    uint64_t h = 0x9e3779b97f4a7c15ull * static_cast<uint64_t>(words);
    for (int i = 0; i < words; ++i) h = Mix(h ^ packed[i]) + 0x9e3779b97f4a7c15ull;
    return h;
}

// Facts about one screw of a sorted state, taken once per expanded state.
struct ScrewFacts {
    int count;
    int capacity;
    int top;  // level + 1, 0 when empty
    int run;
};

inline ScrewFacts Facts(uint64_t w) {
    ScrewFacts f;
    f.count = Count(w);
    f.capacity = Capacity(w);
    f.top = Top(w, f.count);
    f.run = f.count == 0 ? 0 : Run(w, f.count, f.top);
    return f;
}

// Calls visit(child, fromIndex, toIndex, nutsMoved) for every distinct move of a sorted state
// whose first `completed` words are completed screws. `child` is sorted.
template <class Visit>
inline void ForEachMove(const uint64_t* s, int n, int completed, uint64_t* child, Visit&& visit) {
    ScrewFacts facts[64];
    for (int i = completed; i < n; ++i) facts[i] = Facts(s[i]);
    for (int i = completed; i < n; ++i) {
        const ScrewFacts& a = facts[i];
        if (a.count == 0) continue;
        if (i > completed && s[i - 1] == s[i]) continue;  // an equal source gives the same moves
        for (int j = completed; j < n; ++j) {
            if (j == i) continue;
            // An equal target (other than the source) was tried already.
            if (j > completed && s[j - 1] == s[j] && (j - 1 != i || (j - 2 >= completed && s[j - 2] == s[j])))
                continue;
            const ScrewFacts& b = facts[j];
            int freeSlots = b.capacity - b.count;
            if (freeSlots <= 0) continue;
            if (b.count != 0 && b.top != a.top) continue;
            // Moving a whole one-level stack to an empty screw of the same size only swaps
            // them, unless it fills the target.
            if (b.count == 0 && a.run == a.count && a.capacity == b.capacity && a.count < a.capacity)
                continue;
            int moved = a.run < freeSlots ? a.run : freeSlots;
            uint64_t from = s[i], to = s[j];
            uint64_t block = (Ones * static_cast<uint64_t>(a.top)) & GroupMask(moved);
            from &= ~(GroupMask(a.count) & ~GroupMask(a.count - moved));
            to |= block << (3 * b.count);
            bool completes = b.count + moved == b.capacity && (b.count == 0 || b.run == b.count);
            if (completes) to = MakeCompleted(a.top - 1);
            // The child: the other words in their order, with the two new ones merged in.
            uint64_t low = from < to ? from : to, high = from < to ? to : from;
            int out = 0;
            for (int k = 0; k < n; ++k) {
                if (k == i || k == j) continue;
                const uint64_t x = s[k];
                if (low <= x) {
                    child[out++] = low;
                    low = high;
                    high = ~0ull;
                    if (low <= x) {
                        child[out++] = low;
                        low = ~0ull;
                    }
                }
                child[out++] = x;
            }
            if (low != ~0ull) child[out++] = low;
            if (high != ~0ull) child[out++] = high;
            visit(child, i, j, moved);
        }
    }
}

inline int CompletedPrefix(const uint64_t* s, int n) {
    int c = 0;
    while (c < n && IsCompleted(s[c])) ++c;
    return c;
}

}  // namespace PackedState

// The set of packed states seen by a search: each state gets a dense index (0, 1, 2...) in
// the order it was first inserted, and its key stays readable by that index.
//
// Open addressing with linear probing. A slot is one word of meta (16 bits of hash, 16 bits
// the caller may use, the index) and a copy of the key, so a probe reads one place in memory.
// Callers hash first and Prefetch the slot while they prepare other states: a search spends
// most of its time waiting for memory. Internal to the level solver and the level analysis.



class StateTable {
public:
    explicit StateTable(int words) : _words(words), _stride(words + 1) { Rebuild(1u << 12); }

    int Words() const { return _words; }
    size_t Size() const { return _count; }
    const uint64_t* Key(uint32_t index) const { return _keys.data() + static_cast<size_t>(index) * _words; }

    uint64_t HashOf(const uint64_t* packed) const { return PackedState::Hash(packed, _words); }
    void Prefetch(uint64_t hash) const { __builtin_prefetch(Slots() + (static_cast<size_t>(hash) & _mask) * _stride); }

    struct Entry {
        uint32_t index;
        bool fresh;
        uint64_t* slot;  // valid until the next Insert
    };
    // The caller's 16 bits of a slot (0 in a new one).
    static uint16_t Aux(const uint64_t* slot) { return static_cast<uint16_t>(slot[0] >> 32); }
    static void SetAux(uint64_t* slot, uint16_t aux) {
        slot[0] = (slot[0] & ~(0xffffull << 32)) | (static_cast<uint64_t>(aux) << 32);
    }

    // The state's index and whether it was new.
    Entry FindOrInsert(const uint64_t* packed, uint64_t hash) {
        if ((_count + 1) * 5 > (_mask + 1) * 3) {
            Rebuild((_mask + 1) * 2);
        }
        const uint64_t tag = hash >> 48;
        for (size_t pos = static_cast<size_t>(hash) & _mask;; pos = (pos + 1) & _mask) {
            uint64_t* slot = Slots() + pos * _stride;
            if (slot[0] == 0) {
                const uint32_t index = static_cast<uint32_t>(_count++);
                slot[0] = (tag << 48) | (static_cast<uint64_t>(index) + 1);
                for (int w = 0; w < _words; ++w) slot[1 + w] = packed[w];
                _keys.insert(_keys.end(), packed, packed + _words);
                return {index, true, slot};
            }
            if ((slot[0] >> 48) == tag) {
                bool same = true;
                for (int w = 0; w < _words; ++w) same &= slot[1 + w] == packed[w];
                if (same) return {static_cast<uint32_t>(slot[0] & 0xffffffffu) - 1, false, slot};
            }
        }
    }
    Entry FindOrInsert(const uint64_t* packed) { return FindOrInsert(packed, HashOf(packed)); }

    // Bytes held.
    size_t Bytes() const { return (_keys.capacity() + _slots.capacity()) * sizeof(uint64_t); }

private:
    // The slots start on a cache line, so that a slot of four words never spans two.
    uint64_t* Slots() { return _slots.data() + _offset; }
    const uint64_t* Slots() const { return _slots.data() + _offset; }

    void Rebuild(size_t slots) {
        std::vector<uint64_t> previous(slots * _stride + 8, 0);
        previous.swap(_slots);
        const size_t previousOffset = _offset, previousSlots = _mask + 1;
        _offset = (64 - reinterpret_cast<uintptr_t>(_slots.data()) % 64) % 64 / sizeof(uint64_t);
        _mask = slots - 1;
        for (size_t p = 0; !previous.empty() && p < previousSlots * _stride; p += _stride) {
            const uint64_t* old = previous.data() + previousOffset + p;
            if (old[0] == 0) continue;
            const uint64_t* key = old + 1;
            const uint64_t index = (old[0] & 0xffffffffu) - 1;
            const uint64_t h = HashOf(key);
            size_t pos = static_cast<size_t>(h) & _mask;
            while (Slots()[pos * _stride] != 0) pos = (pos + 1) & _mask;
            uint64_t* slot = Slots() + pos * _stride;
            slot[0] = (old[0] & ~0xffffffffull) | (index + 1);
            for (int w = 0; w < _words; ++w) slot[1 + w] = key[w];
        }
    }

    int _words;
    int _stride;
    size_t _mask = 0;
    size_t _offset = 0;
    size_t _count = 0;
    std::vector<uint64_t> _keys;
    std::vector<uint64_t> _slots;
};

// What the solver and the level analysis share: the board in sorted words, the heuristic
// and the dead-state test. Internal.



class SolverContext {
public:
    // The board must pass LevelSolver::Unsupported.
    explicit SolverContext(const LevelBoard& board) {
        _n = static_cast<int>(board.screws.size());
        _target = board.CompletionTarget();
        int maxCap = 1;
        _uniformCapacity = board.screws.empty() ? 0 : board.screws[0].capacity;
        for (const LevelBoardScrew& s : board.screws) {
            maxCap = std::max(maxCap, s.capacity);
            if (s.capacity != _uniformCapacity) _uniformCapacity = 0;
            for (int32_t level : s.nuts) ++_totalByLevel[level];
        }
        _totalNuts = std::accumulate(std::begin(_totalByLevel), std::end(_totalByLevel), 0);
        // Screws a number of nuts fills, looked up rather than divided on every state.
        if (_uniformCapacity > 0)
            for (int x = 0; x <= _totalNuts; ++x) _fills.push_back(x / _uniformCapacity);
        _packer = PackedState::Packer(_n, maxCap, _uniformCapacity);
    }

    int Screws() const { return _n; }
    int Target() const { return _target; }
    const PackedState::Packer& Packer() const { return _packer; }

    // The sorted words of a board, and for each sorted position the board index it came from.
    void Encode(const LevelBoard& board, uint64_t* words, int* boardIndex) const {
        std::vector<std::pair<uint64_t, int>> order;
        order.reserve(board.screws.size());
        for (size_t i = 0; i < board.screws.size(); ++i) {
            const LevelBoardScrew& s = board.screws[i];
            uint64_t w = s.completed ? PackedState::MakeCompleted(s.nuts.empty() ? 0 : s.nuts[0])
                                     : PackedState::MakeScrew(s.capacity, s.nuts.data(),
                                                              static_cast<int>(s.nuts.size()));
            order.emplace_back(w, static_cast<int>(i));
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < order.size(); ++i) {
            words[i] = order[i].first;
            if (boardIndex) boardIndex[i] = order[i].second;
        }
    }

    // Lower bound on the moves to win from a sorted state, or -1 when it cannot be won.
    int Evaluate(const uint64_t* s) const {
        using namespace PackedState;
        const int c = CompletedPrefix(s, _n);
        const int remaining = _target - c;
        if (remaining <= 0) return 0;
        if (remaining > _n - c) return -1;
        if (_uniformCapacity > 0) {
            const int C = _uniformCapacity;
            int activeByLevel[MaxLevels];
            std::copy(std::begin(_totalByLevel), std::end(_totalByLevel), activeByLevel);
            for (int i = 0; i < c; ++i) activeByLevel[s[i] - 1] -= C;
            const int activeNuts = _totalNuts - C * c;
            if (activeNuts < remaining * C) return -1;
            int fillable = 0;
            for (int k = 0; k < MaxLevels; ++k) fillable += _fills[activeByLevel[k]];
            if (fillable < remaining) return -1;
            if (activeNuts != remaining * C) return remaining;
            // Every nut left ends on a completed screw.
            int boundaries = 0;
            int bottoms[MaxLevels + 1] = {};
            for (int i = c; i < _n; ++i) {
                if (Nuts(s[i]) == 0) continue;
                boundaries += Boundaries(s[i]);
                ++bottoms[s[i] & 7];
            }
            int emptyings = 0;
            for (int k = 0; k < MaxLevels; ++k)
                emptyings += std::max(0, bottoms[k + 1] - _fills[activeByLevel[k]]);
            return std::max(boundaries + emptyings, remaining);
        }
        // Mixed capacities: in-play words sort by capacity first, so the smallest come first.
        int activeNuts = 0, smallest = 0, boundaries = 0;
        for (int i = c; i < _n; ++i) {
            int count = Count(s[i]);
            activeNuts += count;
            if (i < c + remaining) smallest += Capacity(s[i]);
            if (count) boundaries += Boundaries(s[i]);
        }
        if (activeNuts < smallest) return -1;
        if (activeNuts == smallest) return std::max(boundaries, remaining);
        return remaining;
    }

    bool IsGoal(const uint64_t* s) const { return PackedState::CompletedPrefix(s, _n) >= _target; }

private:
    int _n = 0;
    int _target = 0;
    int _uniformCapacity = 0;
    int _totalNuts = 0;
    int _totalByLevel[PackedState::MaxLevels] = {};
    std::vector<int> _fills;
    PackedState::Packer _packer;
};

namespace detail {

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

}  // namespace detail



namespace detail {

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

    std::vector<uint64_t> state(n), child(n), packed(words);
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

    // The moves of one state are made first and their slots prefetched, then looked up.
    struct Child {
        uint64_t hash;
        uint8_t from, to;
    };
    const size_t maxChildren = static_cast<size_t>(n) * (n - 1) + 1;
    std::vector<Child> batch(maxChildren);
    std::vector<uint64_t> batchKeys(maxChildren * words);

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

        size_t count = 0;
        PackedState::ForEachMove(state.data(), n, completed, child.data(),
                                 [&](const uint64_t* next, int from, int to, int) {
                                     uint64_t* key = batchKeys.data() + count * words;
                                     ctx.Packer().Pack(next, key);
                                     batch[count] = {table.HashOf(key), static_cast<uint8_t>(from),
                                                     static_cast<uint8_t>(to)};
                                     table.Prefetch(batch[count].hash);
                                     ++count;
                                 });
        result.generated += count;

        for (size_t c = 0; c < count && goal == NoParent; ++c) {
            const uint64_t* key = batchKeys.data() + c * words;
            const StateTable::Entry entry = table.FindOrInsert(key, batch[c].hash);
            // The slot keeps g + 1 (0: dead), so most states seen before need no other memory.
            const uint16_t slotG = g >= 0xfffe ? 0xffff : static_cast<uint16_t>(g + 1);
            if (entry.fresh) {
                ctx.Packer().Unpack(key, child.data());
                const int h = ctx.Evaluate(child.data());
                nodes.push_back({current, g, batch[c].from, batch[c].to,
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
            seen.from = batch[c].from;
            seen.to = batch[c].to;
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

}  // namespace detail

inline SolveResult Solve(const LevelBoard& board, const SolveLimits& limits) {
    using namespace detail;
    SolveResult result;
    if (std::string why = LevelSolver::Unsupported(board); !why.empty()) {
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

}  // namespace reference_solver
