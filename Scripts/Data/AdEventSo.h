#pragma once
// Advertisement outcomes the screens react to.

#include "Platform/Events/Event.h"

class AdEventSo {
public:
    Event<AdEventSo> OnRewardedAdShowed{"AdEventSo", "OnRewardedAdShowed"};
    Event<AdEventSo> OnRewardedAdNotReady{"AdEventSo", "OnRewardedAdNotReady"};
    // The privacy choices the player asked for could not be fetched (offline, most often).
    Event<AdEventSo> OnPrivacyChoicesUnavailable{"AdEventSo", "OnPrivacyChoicesUnavailable"};

    void InvokeRewardedAdShowed() { OnRewardedAdShowed.Raise(); }
    void InvokeRewardedAdNotReady() { OnRewardedAdNotReady.Raise(); }
    void InvokePrivacyChoicesUnavailable() { OnPrivacyChoicesUnavailable.Raise(); }
};
