/*
 * Steps a 64-bit linear congruential state and scrambles the old value into 32 bits. The integer
 * and float draws are built on that step, so calling them in another order changes later results;
 * an empty integer range draws nothing.
 */
#include "Platform/Core/Random.h"

void Random::Seed(uint64_t seed) {
    _state = 0;
    // The increment must be odd for the state to run through its full period of 2^64.
    _inc = (seed << 1u) | 1u;
    NextU32();
    _state += seed ^ 0x853c49e6748fea9bULL;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift below 32, which would be undefined, when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::NextInt(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: no modulo bias.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        // Equals 2^32 % span: for span 10 it is 6, so a low of 0 to 5 is drawn again.
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float Random::NextFloat(float minInclusive, float maxInclusive) {
    double u = static_cast<double>(NextU32()) / 4294967295.0;
    double v =
        static_cast<double>(minInclusive) + (static_cast<double>(maxInclusive) - minInclusive) * u;
    auto f = static_cast<float>(v);
    float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    return f < lo ? lo : (f > hi ? hi : f);
}
