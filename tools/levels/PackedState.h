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
// Word of a completed screw: its level + 1 (below 1 << 60, so completed screws sort first).
//
// For storage a state is packed into fewer words: each screw takes 4 + 3 * maxCapacity bits.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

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
