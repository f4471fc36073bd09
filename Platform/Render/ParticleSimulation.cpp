/*
 * Computes a burst directly from the elapsed time, with no state kept between calls. The effect's
 * parameters are hashed into a seed, the seed and a particle's index into its own hash, and small
 * offsets of that give each property its own draw. Skipping a dead particle therefore changes
 * nothing for the others.
 */
#include "Platform/Render/ParticleSimulation.h"

#include <cmath>
#include <cstring>

#include "Platform/Render/ParticleSystem.h"

namespace {
uint32_t Mix(uint32_t h, uint32_t v) {
    h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
    h *= 0x85ebca6bu;
    return h ^ (h >> 13);
}
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
// A value in [0, 1) from a hash.
float Unit(uint32_t h) {
    // The shift leaves 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216, still below 1.
    return static_cast<float>(Mix(h, 0x27d4eb2du) >> 8) * (1.0f / 16777216.0f);
}
}  // namespace

void ParticleSimulation::Simulate(const ParticleSystem& effect, Vector3 origin, int64_t nowNs,
                                  std::vector<Particle>& out) {
    const int64_t start = effect.StartedAtNs();
    // A negative start means the effect was never played.
    if (start < 0 || nowNs < start || effect.burstCount <= 0 || effect.durationSeconds <= 0) return;
    // Subtracting whole nanoseconds first keeps the time precise however long the game has run.
    const float t = static_cast<float>(static_cast<double>(nowNs - start) * 1e-9);
    if (t >= effect.durationSeconds) return;

    // The start time is not mixed in, so replaying an unchanged effect repeats the same burst.
    uint32_t seed = 0x51ed270bu;
    for (float f : {effect.durationSeconds, effect.startSpeed, effect.startSize, effect.gravity,
                    effect.startColor.r, effect.startColor.g, effect.startColor.b})
        seed = Mix(seed, Bits(f));
    seed = Mix(seed, static_cast<uint32_t>(effect.burstCount));

    for (int i = 0; i < effect.burstCount; ++i) {
        const uint32_t h = Mix(seed, static_cast<uint32_t>(i));
        // Lives span 55 to 100 percent of the duration: with 2 seconds and a draw of 0.5, 1.55
        // seconds.
        const float life = effect.durationSeconds * (0.55f + 0.45f * Unit(h + 1));
        if (t >= life) continue;
        // Mostly upwards, all round: a fountain that the gravity bends back down.
        const float azimuth = 6.2831853f * Unit(h + 2);
        // From 0.25 to 1.45 radians, about 14 to 83 degrees above the horizontal.
        const float elevation = 0.25f + 1.2f * Unit(h + 3);
        const float speed = effect.startSpeed * (0.45f + 0.55f * Unit(h + 4));
        const Vector3 dir(std::cos(elevation) * std::cos(azimuth), std::sin(elevation),
                          std::cos(elevation) * std::sin(azimuth));
        const Vector3 v = glm::normalize(dir) * speed;
        const float age = t / life;
        Particle p;
        p.position = origin + v * t + Vector3(0, -0.5f * effect.gravity * t * t, 0);
        const float shade = 0.8f + 0.4f * Unit(h + 5);
        // Halfway through its life a particle has 75 percent of its starting alpha, and its size
        // factor is also 0.75.
        p.color = glm::vec4(glm::min(Vector3(effect.startColor) * shade, Vector3(1)),
                            effect.startColor.a * (1 - age * age));
        p.size = effect.startSize * (1.0f - 0.5f * age) * (0.7f + 0.6f * Unit(h + 6));
        out.push_back(p);
    }
}
