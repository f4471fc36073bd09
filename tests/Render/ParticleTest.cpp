// The particle simulation: a burst at the effect's start, ballistic under its gravity,
// fading out within its duration, the same every time for the same effect.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/ParticleSimulation.h"
#include "Platform/Render/ParticleSystem.h"

namespace {
std::vector<Particle> At(const ParticleSystem& e, Vector3 origin, double seconds) {
    std::vector<Particle> out;
    ParticleSimulation::Simulate(e, origin, e.StartedAtNs() + static_cast<int64_t>(seconds * 1e9),
                                 out);
    return out;
}
}  // namespace

TEST(ParticleSimulation, BurstFliesBallisticallyFadesAndEnds) {
    Engine engine;
    auto* effect = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    effect->burstCount = 12;
    effect->durationSeconds = 1.0f;
    effect->gravity = 5.0f;
    const Vector3 origin(1, 2, 3);

    std::vector<Particle> none;
    ParticleSimulation::Simulate(*effect, origin, 0, none);
    EXPECT_TRUE(none.empty()) << "an effect that never played shows nothing";

    engine.RunFrames(3);
    effect->Play();
    const auto start = At(*effect, origin, 0);
    ASSERT_EQ(start.size(), 12u);
    for (const Particle& p : start) {
        EXPECT_LT(glm::distance(p.position, origin), 1e-5f);
        EXPECT_FLOAT_EQ(p.color.a, 1.0f);
    }
    // Equal steps: the second difference of every path is the pull of gravity alone.
    const double dt = 0.1;
    const auto a = At(*effect, origin, 0.1), b = At(*effect, origin, 0.2),
               c = At(*effect, origin, 0.3);
    ASSERT_EQ(a.size(), c.size()) << "every particle lives past 0.3 s";
    for (size_t i = 0; i < a.size(); ++i) {
        const Vector3 second = c[i].position - 2.0f * b[i].position + a[i].position;
        EXPECT_NEAR(second.y, -effect->gravity * dt * dt, 1e-4);
        EXPECT_NEAR(second.x, 0, 1e-4);
        EXPECT_LT(c[i].color.a, a[i].color.a) << "fading";
    }
    EXPECT_TRUE(At(*effect, origin, 1.0).empty()) << "all gone at the end of the duration";

    // The same effect played again draws the same burst; another effect draws another.
    const auto first = At(*effect, origin, 0.25);
    engine.RunFrames(5);
    effect->Play();
    const auto again = At(*effect, origin, 0.25);
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].position, again[i].position);
    effect->startSpeed += 1;
    EXPECT_NE(At(*effect, origin, 0.25)[0].position, first[0].position);
}
