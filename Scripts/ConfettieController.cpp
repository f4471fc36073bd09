/*
 * Answers the level's completion event by starting a coroutine that plays the listed particle
 * effects in order.
 */
#include "Scripts/ConfettieController.h"

#include "Scripts/Data/LevelEventSo.h"

void ConfettieController::Start() {
    _subscriptions.push_back(
        levelEventSo->OnLevelCompleted
            .Subscribe<&ConfettieController::LevelEventSo_OnLevelCompleted>(this));
}

void ConfettieController::LevelEventSo_OnLevelCompleted(int) {
    Tasks::Start(*this, PlayParticles());
}

Task ConfettieController::PlayParticles() {
    // A copy, so a list changed during the waits cannot disturb this loop.
    const std::vector<Ref<ParticleSystem>> effects = particles;
    for (const auto& effect : effects) {
        if (ParticleSystem* p = effect.Get()) p->Play(true);
        co_await WaitMs(150);
    }
}
