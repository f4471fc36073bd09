#pragma once
// A particle effect. Play starts it and, by default, every particle effect below it.
// The null backend only keeps count; the window backend draws the particles.

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

class ParticleSystem : public Component {
public:
    float durationSeconds = 1.0f;
    int burstCount = 30;
    glm::vec4 startColor{1, 1, 1, 1};
    float startSpeed = 3.0f;
    float startSize = 0.1f;
    float gravity = 4.0f;

    // Starts the effect (again from its beginning if it is playing).
    void Play(bool withChildren = true);
    bool IsPlaying() const;
    int PlayCount() const { return _playCount; }
    // Game time at which the last Play started, in ns.
    int64_t StartedAtNs() const { return _startedAtNs; }

private:
    int _playCount = 0;
    int64_t _startedAtNs = -1;
};
