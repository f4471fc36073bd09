#pragma once
// The search's compact board. Internal to the level solver and the level analysis.
//
// A board is N 64-bit words, one per screw, kept sorted. Position on the board never
// matters to the rules, so sorting makes boards that differ only by the order of their
// screws the same state, and equal screws sit side by side (a move from or to either of
// two equal screws has the same outcome: only one of them is tried).
//
// Word of a screw in play: capacity in bits 60..63; nut i (0 = bottom) in bits 3i..3i+2 as
// level + 1, so an empty slot is 0 and the nut count follows from the highest set bit.
// Word of a completed screw: 7 (a group no nut uses) with its level + 1 above, so below
// 1 << 60 (completed screws sort first) and already in the form it is stored in.
//
// For storage a state is packed into fewer words: each screw takes 3 * maxCapacity bits (at
// least 6), and 4 more for the capacity when the capacities differ.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace PackedState {

inline constexpr int MaxCapacity =
    15;  // 3 bits per nut below the capacity field: 20 would fit, 15 keeps the packed form small
inline constexpr int MaxLevels = 6;
inline constexpr uint64_t NutMask = (1ull << 60) - 1;
inline constexpr uint64_t InPlay = 1ull << 60;
// Bit 0 of each of the 20 three-bit groups.
inline constexpr uint64_t Ones = 0x0249249249249249ull;

inline constexpr int Capacity(uint64_t w) {
    return static_cast<int>(w >> 60);
}
inline constexpr uint64_t Nuts(uint64_t w) {
    return w & NutMask;
}
inline constexpr bool IsCompleted(uint64_t w) {
    return w < InPlay;
}
inline constexpr int Count(uint64_t w) {
    return (std::bit_width(Nuts(w)) + 2) / 3;
}
inline constexpr uint64_t GroupMask(int groups) {
    return (1ull << (3 * groups)) - 1;
}
// The top nut's level + 1 (0 for an empty screw).
inline constexpr int Top(uint64_t w, int count) {
    return count == 0 ? 0 : static_cast<int>((w >> (3 * (count - 1))) & 7);
}
// Length of the run of equal nuts at the top.
inline constexpr int Run(uint64_t w, int count, int top) {
    uint64_t diff = Nuts(w) ^ ((Ones * static_cast<uint64_t>(top)) & GroupMask(count));
    return count - (std::bit_width(diff) + 2) / 3;
}
// Set bits, without assuming a popcount instruction (the portable build calls a library
// routine for std::popcount).
inline constexpr int PopCount(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}
// Neighbouring nuts of different levels in a non-empty screw.
inline constexpr int Boundaries(uint64_t w) {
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
inline uint64_t MakeCompleted(int level) {
    return 7 | static_cast<uint64_t>(level + 1) << 3;
}
// The level of a completed screw's word.
inline int CompletedLevel(uint64_t w) {
    return static_cast<int>(w >> 3) - 1;
}

// Packs sorted words into `out` (PackedWords() long) and back. Each screw takes a fixed
// field and no field straddles two words, so packing is a shift and an or per screw. The
// field holds the nuts, or a completed screw's word as it stands; with capacities that
// differ a 4-bit capacity sits above, 0 for a completed screw.
class Packer {
public:
    Packer() = default;
    Packer(int screws, int maxCapacity, int uniformCapacity)
        : _screws(screws),
          _nutBits(std::max(3 * maxCapacity, 6)),
          _uniformCapacity(uniformCapacity) {
        _bits = uniformCapacity > 0 ? _nutBits : _nutBits + 4;
        const int perWord = 64 / _bits;
        _words = (screws + perWord - 1) / perWord;
        _mask = (1ull << _bits) - 1;
    }
    int Screws() const { return _screws; }
    int PackedWords() const { return _words; }

    // Fields fill each word from bit 0 up, so a word is gathered in a register and stored once.
    void Pack(const uint64_t* s, uint64_t* out) const {
        if (_uniformCapacity > 0) {
            const uint64_t mask = _mask;
            PackWith(s, out, [mask](uint64_t x) { return x & mask; });
        } else {
            const int nutBits = _nutBits;
            PackWith(s, out, [nutBits](uint64_t x) {
                return x < InPlay ? x
                                  : (x & NutMask) | static_cast<uint64_t>(Capacity(x)) << nutBits;
            });
        }
    }

    void Unpack(const uint64_t* in, uint64_t* s) const {
        const int screws = _screws, words = _words, bits = _bits, perWord = 64 / _bits;
        const uint64_t mask = _mask, nutMask = (1ull << _nutBits) - 1;
        const uint64_t capacityBits = static_cast<uint64_t>(_uniformCapacity) << 60;
        const int nutBits = _nutBits;
        const bool uniform = _uniformCapacity > 0;
        for (int w = 0, i = 0; w < words; ++w) {
            uint64_t word = in[w];
            const int end = std::min(screws, i + perWord);
            for (; i < end; ++i, word >>= bits) {
                const uint64_t v = word & mask;
                if (uniform) {
                    s[i] = (v & 7) == 7 ? v : v | capacityBits;
                } else {
                    const uint64_t capacity = v >> nutBits;
                    s[i] = capacity == 0 ? v : (v & nutMask) | (capacity << 60);
                }
            }
        }
    }

private:
    template <class Field>
    void PackWith(const uint64_t* s, uint64_t* out, Field field) const {
        const int screws = _screws, words = _words, bits = _bits, perWord = 64 / _bits;
        for (int w = 0, i = 0; w < words; ++w) {
            uint64_t word = 0;
            const int end = std::min(screws, i + perWord);
            for (int shift = 0; i < end; ++i, shift += bits) word |= field(s[i]) << shift;
            out[w] = word;
        }
    }

    int _screws = 0;
    int _nutBits = 0;
    int _uniformCapacity = 0;
    int _bits = 0;
    int _words = 0;
    uint64_t _mask = 0;
};

inline uint64_t Mix(uint64_t x) {
    x ^= x >> 32;
    x *= 0xd6e8feb86659fd93ull;
    x ^= x >> 32;
    x *= 0xd6e8feb86659fd93ull;
    x ^= x >> 32;
    return x;
}

// The two halves of a full 64 x 64 bit product, folded: one multiply mixes two words.
inline uint64_t Fold(uint64_t a, uint64_t b) {
    const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
    return static_cast<uint64_t>(r) ^ static_cast<uint64_t>(r >> 64);
}

// Words two at a time, each pair folded into the running value. The constants have their
// top bits set, which no packed word has, so no factor is ever zero.
inline uint64_t Hash(const uint64_t* packed, int words) {
    constexpr uint64_t K0 = 0xa0761d6478bd642full, K1 = 0xe7037ed1a0b428dbull,
                       K2 = 0xf1357aea2e62a9c5ull;
    uint64_t h = K2 ^ static_cast<uint64_t>(words);
    int i = 0;
    for (; i + 1 < words; i += 2) h = Fold(packed[i] ^ K0 ^ h, packed[i + 1] ^ K1);
    if (i < words) h = Fold(packed[i] ^ K0 ^ h, K2);
    return Fold(h ^ K1, K0);
}

// Facts about one screw of a sorted state, taken once per expanded state.
struct ScrewFacts {
    int count;
    int capacity;
    int top;  // level + 1, 0 when empty
    int run;
};

// Stacks of up to five nuts are looked up rather than measured: count, top, run, colour
// boundaries and bottom level + 1, four bits each, by the stack's nut bits. The table is
// made when compiling: built on first use it cost a third of a millisecond of every run of
// the level tool.
inline constexpr int SmallNutBits = 15;
struct SmallStackTable {
    uint32_t facts[size_t{1} << SmallNutBits];
};
inline constexpr SmallStackTable MakeSmallStackTable() {
    SmallStackTable t{};
    for (uint64_t nuts = 0; nuts < (uint64_t{1} << SmallNutBits); ++nuts) {
        const int count = (std::bit_width(nuts) + 2) / 3;
        const int top = Top(nuts, count);
        const int run = count == 0 ? 0 : Run(nuts, count, top);
        const int boundaries = count == 0 ? 0 : Boundaries(nuts);
        const int bottom = static_cast<int>(nuts & 7);
        t.facts[nuts] =
            static_cast<uint32_t>(count | top << 4 | run << 8 | boundaries << 12 | bottom << 16);
    }
    return t;
}
inline constexpr SmallStackTable SmallStacks = MakeSmallStackTable();
inline const uint32_t* SmallStackFacts() {
    return SmallStacks.facts;
}

inline ScrewFacts Facts(uint64_t w, const uint32_t* small = SmallStackFacts()) {
    ScrewFacts f;
    f.capacity = Capacity(w);
    if (Nuts(w) < (uint64_t{1} << SmallNutBits)) {
        const uint32_t e = small[Nuts(w)];
        f.count = static_cast<int>(e & 15);
        f.top = static_cast<int>(e >> 4 & 15);
        f.run = static_cast<int>(e >> 8 & 15);
        return f;
    }
    f.count = Count(w);
    f.top = Top(w, f.count);
    f.run = f.count == 0 ? 0 : Run(w, f.count, f.top);
    return f;
}

// Colour boundaries inside a screw in play (0 when empty), through the table when it can.
inline int BoundariesOf(uint64_t w, const uint32_t* small = SmallStackFacts()) {
    if (Nuts(w) < (uint64_t{1} << SmallNutBits)) return static_cast<int>(small[Nuts(w)] >> 12 & 15);
    return Nuts(w) == 0 ? 0 : Boundaries(w);
}

// One move of a sorted state: the sorted positions of the two screws, the nuts it carries
// and the two words it leaves (`to` is a completed word when the move completes the target).
struct Move {
    uint64_t from;
    uint64_t to;
    uint8_t i;
    uint8_t j;
    uint8_t moved;
};

// Writes every distinct move of a sorted state whose first `completed` words are completed
// screws into `out` (room for n * (n - 1) moves) and returns how many there are. Sources
// come in ascending position and, for each, targets in ascending position.
//
// Distinct: of several equal screws only the first is a source, and only the first is a
// target (the second when the first is the source itself), since equal screws give equal
// children. Moving a whole one-level stack onto an empty screw of its size is left out
// unless it fills the target: it only swaps the two.
//
// Targets are found by the top level they accept (an empty screw accepts any), so the work
// grows with the moves there are rather than with every pair of screws.
inline int ListMoves(const uint64_t* s, int n, int completed, Move* out) {
    ScrewFacts facts[64];
    bool first[64];
    // Screws with room that take each top level + 1 (0: empty screws), first of their run.
    uint8_t takers[MaxLevels + 1][64];
    int takerCount[MaxLevels + 1] = {};
    const uint32_t* small = SmallStackFacts();
    for (int k = completed; k < n; ++k) {
        const ScrewFacts f = Facts(s[k], small);
        facts[k] = f;
        first[k] = k == completed || s[k - 1] != s[k];
        if (first[k] && f.count < f.capacity)
            takers[f.top][takerCount[f.top]++] = static_cast<uint8_t>(k);
    }
    int count = 0;
    for (int i = completed; i < n; ++i) {
        const ScrewFacts& a = facts[i];
        if (a.count == 0 || !first[i]) continue;
        const uint8_t* same = takers[a.top];
        const uint8_t* empty = takers[0];
        const int sameCount = takerCount[a.top], emptyCount = takerCount[0];
        // The two lists are each in ascending order; take them merged.
        for (int p = 0, q = 0; p < sameCount || q < emptyCount;) {
            const bool takeEmpty = p == sameCount || (q < emptyCount && empty[q] < same[p]);
            int j = takeEmpty ? empty[q++] : same[p++];
            if (j == i) {
                // The source heads a run of equal screws: its twin is the target.
                if (j + 1 >= n || s[j + 1] != s[j]) continue;
                ++j;
            }
            const ScrewFacts& b = facts[j];
            if (b.count == 0 && a.run == a.count && a.capacity == b.capacity &&
                a.count < a.capacity)
                continue;
            const int freeSlots = b.capacity - b.count;
            const int moved = a.run < freeSlots ? a.run : freeSlots;
            const uint64_t block = (Ones * static_cast<uint64_t>(a.top)) & GroupMask(moved);
            Move& m = out[count++];
            m.from = s[i] & ~(GroupMask(a.count) & ~GroupMask(a.count - moved));
            m.to = s[j] | block << (3 * b.count);
            if (b.count + moved == b.capacity && (b.count == 0 || b.run == b.count))
                m.to = MakeCompleted(a.top - 1);
            m.i = static_cast<uint8_t>(i);
            m.j = static_cast<uint8_t>(j);
            m.moved = static_cast<uint8_t>(moved);
        }
    }
    return count;
}

// Puts v at position k of a sorted array in place of what was there, and moves it to where
// it belongs; returns where that is. The value is held aside while the others shift, which
// keeps each store clear of the next load. Serves the 64-bit screws here and the compact
// 16-bit ones of the solver alike.
template <class Word>
inline int Replace(Word* c, int n, int k, Word v) {
    if (k > 0 && c[k - 1] > v) {
        do {
            c[k] = c[k - 1];
            --k;
        } while (k > 0 && c[k - 1] > v);
    } else {
        while (k + 1 < n && c[k + 1] < v) {
            c[k] = c[k + 1];
            ++k;
        }
    }
    c[k] = v;
    return k;
}

// The sorted child of a move: the state with the move's two new words put in place. The
// source's word only shrinks (its top nuts leave), so it moves towards the front, and the
// screws it passes move one place back.
inline void MakeChild(const uint64_t* s, int n, const Move& m, uint64_t* child) {
    for (int k = 0; k < n; ++k) child[k] = s[k];
    const int p = Replace(child, n, m.i, m.from);
    Replace(child, n, m.j >= p && m.j < m.i ? m.j + 1 : m.j, m.to);
}

// Calls visit(child, fromIndex, toIndex, nutsMoved) for every move of ListMoves, in its
// order. `child` is sorted; `moves` is scratch room.
template <class Visit>
inline void ForEachMove(const uint64_t* s, int n, int completed, uint64_t* child,
                        std::vector<Move>& moves, Visit&& visit) {
    moves.resize(static_cast<size_t>(n) * (n - 1) + 1);
    const int count = ListMoves(s, n, completed, moves.data());
    for (int k = 0; k < count; ++k) {
        MakeChild(s, n, moves[k], child);
        visit(child, moves[k].i, moves[k].j, moves[k].moved);
    }
}

inline int CompletedPrefix(const uint64_t* s, int n) {
    int c = 0;
    while (c < n && IsCompleted(s[c])) ++c;
    return c;
}

}  // namespace PackedState
