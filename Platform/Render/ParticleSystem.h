#pragma once
// A particle effect. Play starts it and, by default, every particle effect below it.
// The null backend only keeps count; the window backend draws the particles of the effects on
// the DrawList (those active and enabled).

#include <cstdint>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Render/DrawList.h"

class ParticleSystem : public Component {
public:
    ~ParticleSystem() override;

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

    void OnEnable() override;
    void OnDisable() override;
    uint64_t DrawOrder() const { return _drawOrder; }

private:
    uint64_t _drawOrder = DrawList::NextOrder();
    int _playCount = 0;
    int64_t _startedAtNs = -1;
};
