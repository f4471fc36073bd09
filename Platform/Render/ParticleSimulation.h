#pragma once
// Where the particles of an effect are at a moment, worked out from the effect alone.
//
// A Play is one burst of burstCount particles from the effect's position at its start time.
// Particle i leaves with a direction and speed drawn from a hash of i and the effect's own
// parameters (never from the engine's Random, so drawing changes no game draw), flies
// ballistically under the effect's gravity and fades and shrinks out over its life, a share
// of durationSeconds. So the same effect at the same time gives the same particles, frame
// after frame and run after run, and a frame can be drawn at any moment without stepping.

#include <cstdint>
#include <vector>

#include "Platform/Core/Math.h"

class ParticleSystem;

struct Particle {
    Vector3 position{0, 0, 0};
    glm::vec4 color{1, 1, 1, 1};  // alpha fades over the life
    float size = 0.1f;            // world units across
};

class ParticleSimulation {
public:
    // Appends the particles alive at nowNs of game time for an effect played at startedAtNs
    // from origin (nothing when it never played, or before the start, or once every particle
    // has died).
    static void Simulate(const ParticleSystem& effect, Vector3 origin, int64_t nowNs,
                         std::vector<Particle>& out);
};
