#include "Scripts/Managers/GameManager.h"

#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/Managers/PlayerPrefsManager.h"
#include "Scripts/UI/SceneTransition.h"

void GameManager::Awake() {
    Time::SetTargetFrameRate(60);
}

void GameManager::Start() {
    _subscriptions.push_back(
        uiEventSo->OnNextLevelButtonClicked
            .Subscribe<&GameManager::UiEventSo_OnNextLevelButtonClicked>(this));
    _subscriptions.push_back(
        uiEventSo->OnRewardedNextLevelButtonClicked
            .Subscribe<&GameManager::UiEventSo_OnRewardedNextLevelButtonClicked>(this));
    _subscriptions.push_back(
        uiEventSo->OnRestartLevelButtonClicked
            .Subscribe<&GameManager::UiEventSo_OnRestartLevelButtonClicked>(this));
    _subscriptions.push_back(
        uiEventSo->OnRewardedRestartLevelButtonClicked
            .Subscribe<&GameManager::UiEventSo_OnRewardedRestartLevelButtonClicked>(this));
    _subscriptions.push_back(
        powerUpEventSo->OnRestartLevelPowerUp
            .Subscribe<&GameManager::PowerUpEventSo_OnRestartLevelPowerUp>(this));
}

void GameManager::UiEventSo_OnNextLevelButtonClicked() {
    Tasks::StartFree(LeaveLevel(true, 2000));
}
void GameManager::UiEventSo_OnRewardedNextLevelButtonClicked() {
    Tasks::StartFree(LeaveLevel(true, 2000));
}
void GameManager::UiEventSo_OnRestartLevelButtonClicked() {
    Tasks::StartFree(LeaveLevel(false, 0));
}
void GameManager::UiEventSo_OnRewardedRestartLevelButtonClicked() {
    Tasks::StartFree(LeaveLevel(true, 0));
}
void GameManager::PowerUpEventSo_OnRestartLevelPowerUp() {
    Tasks::StartFree(LeaveLevel(false, 0));
}

Task GameManager::LeaveLevel(bool nextLevel, int waitMs) {
    // Stored before the first wait: when the raise returns, the new number is there.
    if (nextLevel) PlayerPrefsManager::SetLevel(1);
    if (waitMs > 0) co_await WaitMs(waitMs);
    if (SceneTransition* cover = SceneTransition::Instance.Get())
        co_await cover->OpenScreenWithAnimAsync();
    SceneManager::LoadScene(0);
}
