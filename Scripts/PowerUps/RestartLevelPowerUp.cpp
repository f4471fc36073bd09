#include "Scripts/PowerUps/RestartLevelPowerUp.h"

#include "Platform/Core/SharedAssets.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/GameAnalyticManager.h"
#include "Scripts/Screw/ScrewController.h"

void RestartLevelPowerUp::Start() {
    if (Button* b = restartLevelButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&RestartLevelPowerUp::OnRestartLevelButtonClicked>(this));
}

void RestartLevelPowerUp::Update() {
    if (Button* b = restartLevelButton.Get()) b->interactable = !ScrewController::BoardIsWon();
}

void RestartLevelPowerUp::OnRestartLevelButtonClicked() {
    AdManager* ads = AdManager::Instance.Get();
    if (!ads || ScrewController::BoardIsWon()) return;
    // The channel is shared for the run, so the restart still happens if this panel has gone.
    PowerUpEventSo* channel = powerUpEventSo;
    ads->ShowRewardedAd(nullptr, [channel] {
        // The winning move may have been made before the advertisement covered the board.
        if (ScrewController::BoardIsWon()) return;
        channel->InvokeRestartLevelPowerUp();
        GameAnalyticManager::SendRewardedAdEvent(GameAnalyticManager::RestartPowerUp);
    });
}
