#pragma once
// Marks a win with a row of particle effects, one every 150 ms.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Render/ParticleSystem.h"
#include "Platform/Tasks/Task.h"

class LevelEventSo;

class ConfettieController : public Component {
public:
    LevelEventSo* levelEventSo = nullptr;
    std::vector<Ref<ParticleSystem>> particles;

    void Start() override;
    void OnDestroy() override;

private:
    void LevelEventSo_OnLevelCompleted(int rewardCount);
    Task PlayParticles();
    bool _subscribed = false;
};
