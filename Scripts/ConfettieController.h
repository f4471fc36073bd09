#pragma once
// Marks a win with a row of particle effects, one every 150 ms.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/Render/ParticleSystem.h"
#include "Platform/Tasks/Task.h"

class LevelEventSo;

class ConfettieController : public Component {
public:
    LevelEventSo* levelEventSo = nullptr;
    std::vector<Ref<ParticleSystem>> particles;

    void Start() override;

private:
    void LevelEventSo_OnLevelCompleted(int rewardCount);
    Task PlayParticles();
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
