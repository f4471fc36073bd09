#pragma once
// Seedable random numbers.
//
// A small PCG32 generator: the same seed gives the same draws on every machine. The static
// functions use the running engine's generator, seeded when the engine is made
// (EngineConfig::seed); code that needs a stream of its own (the simulated ad network) holds
// a Random instance.

#include <cstdint>

#include "Platform/Core/RunState.h"

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int NextInt(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive], both ends reachable.
    float NextFloat(float minInclusive, float maxInclusive);
    uint32_t NextU32();

    // The running engine's generator.
    static int Range(int minInclusive, int maxExclusive) {
        return Global().NextInt(minInclusive, maxExclusive);
    }
    static float Range(float minInclusive, float maxInclusive) {
        return Global().NextFloat(minInclusive, maxInclusive);
    }
    static Random& Global() { return RunState<Random>::Get(); }

private:
    uint64_t _state = 0;
    uint64_t _inc = 0;
};
