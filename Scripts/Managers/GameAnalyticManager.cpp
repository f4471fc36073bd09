/*
 * Turns level events, rewarded advertisements and shop purchases into calls on the analytics SDK.
 * Awake settles which instance stays, Start launches the delayed set-up, and from then on the
 * level handlers send through SendProgression, which chooses between the daily and the main-level
 * form. The two static senders use no instance state.
 */
#include "Scripts/Managers/GameAnalyticManager.h"

#include <string>

#include "Platform/Core/World.h"
#include "Platform/Services/RuntimePlatform.h"
#include "Platform/Services/Services.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Managers/DailyPuzzleManager.h"
#include "Scripts/Managers/PlayerPrefsManager.h"
#include "Scripts/Shop/ThemeTable.h"

namespace {
// The level number travels as stored, in plain decimal: the first level is "0". The puzzle
// of the day travels as "Daily" and its date, apart from the main levels.
void SendProgression(ProgressionStatus status) {
    // Both the daily flag and the stored level are read at the moment of sending. An event raised
    // after DailyPuzzleManager::End, or after the level number has moved on, would be reported
    // under the wrong level.
    if (DailyPuzzleManager::IsActive()) {
        Services::Analytics().NewProgressionEvent(status, DailyPuzzleManager::ProgressionName,
                                                  DailyPuzzleManager::ActiveDate().ToString());
        return;
    }
    Services::Analytics().NewProgressionEvent(status, "Level",
                                              std::to_string(PlayerPrefsManager::GetLevel()));
}
}  // namespace

void GameAnalyticManager::SendRewardedAdEvent(const AdPlacement& placement) {
    Services::Analytics().NewAdEvent(AdAction::RewardReceived, AdType::RewardedVideo,
                                     placement.network, placement.placement);
}

void GameAnalyticManager::SendPurchaseEvent(const ThemeEntry& theme) {
    Services::Analytics().NewDesignEvent(
        "Shop:Purchase:" + std::string(ThemeTable::KindName(theme.kind)) + ":" +
            std::string(theme.key),
        static_cast<float>(theme.price));
}

void GameAnalyticManager::Awake() {
    // A second instance destroys itself and leaves Instance pointing at the first, so events are
    // not reported twice.
    if (Instance) {
        World::Destroy(gameObject());
        return;
    }
    Instance = this;
    World::DontDestroyOnLoad(gameObject());
}

void GameAnalyticManager::Start() {
    // A copy that removes itself goes at the end of this frame and never subscribes.
    if (Instance.Get() != this) return;
    Tasks::Start(*this, InitializeAfterOneFrame());
}

Task GameAnalyticManager::InitializeAfterOneFrame() {
    co_await WaitFrames(1);
    // On iOS this doesn't wait for the user's answer, so the subscriptions below are made whether
    // or not it has come.
    InitializeGameAnalytic();
    _subscriptions.push_back(
        levelEventSo->OnLevelCompleted
            .Subscribe<&GameAnalyticManager::LevelEventSo_OnLevelCompleted>(this));
    _subscriptions.push_back(
        levelEventSo->OnLevelFailed.Subscribe<&GameAnalyticManager::LevelEventSo_OnLevelFailed>(
            this));
    _subscriptions.push_back(
        levelEventSo->OnLevelStarted.Subscribe<&GameAnalyticManager::LevelEventSo_OnLevelStarted>(
            this));
}

void GameAnalyticManager::InitializeGameAnalytic() {
    AnalyticsSdk& sdk = Services::Analytics();
    // The SDK is asked rather than a flag kept here, so a request already made elsewhere isn't
    // repeated either.
    if (sdk.IsInitializeRequested()) return;
    if (RuntimePlatform::IsIOS()) {
        // The answer can come much later, so the callback holds a Ref instead of a bare this; if
        // the component is gone by then, the callback does nothing.
        Ref<GameAnalyticManager> self(this);
        sdk.RequestTrackingAuthorization([self](TrackingAuthorizationStatus status) {
            if (GameAnalyticManager* m = self.Get()) m->OnTrackingAuthorization(status);
        });
        return;
    }
    sdk.Initialize();
}

void GameAnalyticManager::OnTrackingAuthorization(TrackingAuthorizationStatus) {
    // Not determined, restricted, denied or authorised: the answer changes nothing else.
    Services::Analytics().Initialize();
}

// The reward count is not reported.
void GameAnalyticManager::LevelEventSo_OnLevelCompleted(int) {
    SendProgression(ProgressionStatus::Complete);
}
void GameAnalyticManager::LevelEventSo_OnLevelFailed() {
    SendProgression(ProgressionStatus::Fail);
}
void GameAnalyticManager::LevelEventSo_OnLevelStarted() {
    SendProgression(ProgressionStatus::Start);
}
