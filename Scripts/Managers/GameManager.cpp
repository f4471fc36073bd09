/*
 * Sends each way out of a level through one coroutine, LeaveLevel. The handlers only choose a
 * destination and a wait; LeaveLevel writes down what the next scene must know, waits, closes the
 * cover and loads scene 0. The destination is not handed to that scene directly: it travels as the
 * stored level, the daily puzzle's flags or the backHome flag.
 */
#include "Scripts/Managers/GameManager.h"

#include "Platform/Core/SceneManager.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Core/Time.h"
#include "Scripts/Data/DailyEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Data/TapToStartData.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/Managers/DailyPuzzleManager.h"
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
        uiEventSo->OnHomeButtonClicked.Subscribe<&GameManager::UiEventSo_OnHomeButtonClicked>(
            this));
    _subscriptions.push_back(
        powerUpEventSo->OnRestartLevelPowerUp
            .Subscribe<&GameManager::PowerUpEventSo_OnRestartLevelPowerUp>(this));
    // The calendar's channel is optional. This return skips all that follows, so a subscription
    // that doesn't need the channel belongs above it.
    if (!dailyEventSo) return;
    _subscriptions.push_back(dailyEventSo->OnDailyPuzzleStarted
                                 .Subscribe<&GameManager::DailyEventSo_OnDailyPuzzleStarted>(this));
    _subscriptions.push_back(
        dailyEventSo->OnDailyPuzzleLeft.Subscribe<&GameManager::DailyEventSo_OnDailyPuzzleLeft>(
            this));
}

GameManager::Leave GameManager::Onwards() {
    // Has to be asked before LeaveLevel starts, because End clears the flag read here.
    return DailyPuzzleManager::IsActive() ? Leave::Calendar : Leave::Next;
}

void GameManager::UiEventSo_OnNextLevelButtonClicked() {
    // The two seconds pass before the cover starts to close; the level or the daily flags have
    // changed by then.
    Tasks::StartFree(LeaveLevel(Onwards(), 2000));
}
void GameManager::UiEventSo_OnRewardedNextLevelButtonClicked() {
    Tasks::StartFree(LeaveLevel(Onwards(), 2000));
}
void GameManager::UiEventSo_OnRestartLevelButtonClicked() {
    // Same writes nothing, so the reload plays the stored level again, or the same day while the
    // daily puzzle is active.
    Tasks::StartFree(LeaveLevel(Leave::Same, 0));
}
void GameManager::UiEventSo_OnRewardedRestartLevelButtonClicked() {
    // Unlike the plain restart, this one goes onwards: the level is skipped, not replayed.
    Tasks::StartFree(LeaveLevel(Onwards(), 0));
}
void GameManager::UiEventSo_OnHomeButtonClicked() {
    Tasks::StartFree(LeaveLevel(Leave::Home, 0));
}
void GameManager::PowerUpEventSo_OnRestartLevelPowerUp() {
    Tasks::StartFree(LeaveLevel(Leave::Same, 0));
}
// The calendar has set the day to play (DailyPuzzleManager::Begin); the stored level stays.
void GameManager::DailyEventSo_OnDailyPuzzleStarted(int) {
    Tasks::StartFree(LeaveLevel(Leave::Same, 0));
}
void GameManager::DailyEventSo_OnDailyPuzzleLeft(int) {
    Tasks::StartFree(LeaveLevel(Leave::Calendar, 0));
}

// Static and with its arguments taken by value, so nothing in it refers to the component after a
// wait.
Task GameManager::LeaveLevel(Leave to, int waitMs) {
    // Stored before the first wait: when the raise returns, the new number is there.
    if (to == Leave::Next) PlayerPrefsManager::SetLevel(1);
    // The flags must be set before the scene loads, and both stay in shared data that outlives
    // this component.
    if (to == Leave::Calendar) DailyPuzzleManager::End();
    if (to == Leave::Home) SharedAssets::Get<TapToStartData>().backHome = true;
    if (waitMs > 0) co_await WaitMs(waitMs);
    // Without a cover the scene loads straight away; with one, loading waits until its animation
    // is over.
    if (SceneTransition* cover = SceneTransition::Instance.Get())
        co_await cover->OpenScreenWithAnimAsync();
    SceneManager::LoadScene(0);
}
