#pragma once
// The generator's random numbers: xoshiro256** seeded through splitmix64, with its own
// bounded draws, so that one seed gives the same pack with any compiler and library
// (the standard distributions are not the same everywhere).

#include <cstdint>
#include <utility>
#include <vector>

class LevelRandom {
public:
    explicit LevelRandom(uint64_t seed) {
        for (uint64_t& s : _s) s = SplitMix(seed);
    }
    // A seed made of several numbers (pack seed, level index, attempt).
    static uint64_t Combine(uint64_t a, uint64_t b, uint64_t c = 0) {
        uint64_t x = a;
        x = SplitMix(x) ^ b;
        x = SplitMix(x) ^ c;
        return SplitMix(x);
    }

    uint64_t Next() {
        const uint64_t result = Rotl(_s[1] * 5, 7) * 9;
        const uint64_t t = _s[1] << 17;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = Rotl(_s[3], 45);
        return result;
    }
    // Uniform in [0, bound), bound >= 1 (Lemire's multiply and reject).
    uint32_t Below(uint32_t bound) {
        uint64_t m = static_cast<uint64_t>(static_cast<uint32_t>(Next() >> 32)) * bound;
        uint32_t low = static_cast<uint32_t>(m);
        if (low < bound) {
            uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
            while (low < threshold) {
                m = static_cast<uint64_t>(static_cast<uint32_t>(Next() >> 32)) * bound;
                low = static_cast<uint32_t>(m);
            }
        }
        return static_cast<uint32_t>(m >> 32);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[Below(static_cast<uint32_t>(i))]);
    }

private:
    static uint64_t SplitMix(uint64_t& x) {
        uint64_t z = (x += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    static uint64_t SplitMix(uint64_t&& x) { return SplitMix(x); }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    uint64_t _s[4];
};
