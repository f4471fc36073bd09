#pragma once
// Reports the progress of every level to the analytics service: started, failed, completed,
// with the stored level number. One for the whole run; it survives scene loads and is reached
// through Instance.
//
// One frame after its first frame it starts the analytics SDK (on iOS only once the user has
// answered the app-tracking request, whatever the answer) and subscribes to the level channel,
// so level events raised before then are not reported.
//
// The rewarded-advertisement events of the screens and power-ups are sent with
// SendRewardedAdEvent and one of the placements below, and the shop's purchases with
// SendPurchaseEvent, so every text the analytics service receives is written in this one file.
//
// Set up with the scene (inside a CreationScope, before Awake): levelEventSo.

#include <string_view>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/Services/AnalyticsSdk.h"
#include "Platform/Tasks/Task.h"

class LevelEventSo;
struct ThemeEntry;

class GameAnalyticManager : public Component {
public:
    static inline Ref<GameAnalyticManager> Instance;

    LevelEventSo* levelEventSo = nullptr;

    // Where a closed rewarded advertisement was asked for: the ad network and placement texts.
    struct AdPlacement {
        std::string_view network;
        std::string_view placement;
    };
    static constexpr AdPlacement TimerAddTime{"timer_add_time", "PowerUp"};
    static constexpr AdPlacement RestartPowerUp{"restart_powerup", "PowerUp"};
    static constexpr AdPlacement RollbackPowerUp{"rollback_powerup", "PowerUp"};
    static constexpr AdPlacement HintPowerUp{"hint_powerup", "PowerUp"};
    static constexpr AdPlacement ScrewPowerUp{"screw_powerup", "PowerUp"};
    static constexpr AdPlacement RewardedMultiplier{"rewarded_multiplier", "LevelCompletedScreen"};
    static constexpr AdPlacement RewardedRestartLevel{"rewarded_restart_level", "LevelFailScreen"};
    // An ad event: reward received, rewarded video, the placement's texts. Sent straight to the
    // SDK, so it works whether or not the service exists.
    static void SendRewardedAdEvent(const AdPlacement& placement);
    // A theme bought in the shop: the design event "Shop:Purchase:<kind>:<key>" with its price
    // ("Shop:Purchase:NutSet:candy", 4000).
    static void SendPurchaseEvent(const ThemeEntry& theme);

    void Awake() override;
    void Start() override;

    // The analytics SDK's tracking-authorisation listener: every answer starts the SDK.
    void OnTrackingAuthorization(TrackingAuthorizationStatus status);

private:
    Task InitializeAfterOneFrame();
    void InitializeGameAnalytic();
    void LevelEventSo_OnLevelCompleted(int rewardCount);
    void LevelEventSo_OnLevelFailed();
    void LevelEventSo_OnLevelStarted();
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
