#include "Scripts/PowerUps/RestartLevelPowerUp.h"

#include "Platform/Core/SharedAssets.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/GameAnalyticManager.h"

void RestartLevelPowerUp::Start() {
    if (Button* b = restartLevelButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&RestartLevelPowerUp::OnRestartLevelButtonClicked>(this));
}

void RestartLevelPowerUp::OnRestartLevelButtonClicked() {
    AdManager* ads = AdManager::Instance.Get();
    if (!ads) return;
    // The channel is shared for the run, so the restart still happens if this panel has gone.
    PowerUpEventSo* channel = powerUpEventSo;
    ads->ShowRewardedAd(nullptr, [channel] {
        channel->InvokeRestartLevelPowerUp();
        GameAnalyticManager::SendRewardedAdEvent(GameAnalyticManager::RestartPowerUp);
    });
}
