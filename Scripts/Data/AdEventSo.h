/*
 * Relays rewarded-ad outcomes: each Invoke method raises its matching event, so callers need not
 * touch the event itself.
 */
#pragma once
// Advertisement outcomes the screens react to.

#include "Platform/Events/Event.h"

class AdEventSo {
public:
    Event<AdEventSo> OnRewardedAdShowed{"AdEventSo", "OnRewardedAdShowed"};
    Event<AdEventSo> OnRewardedAdNotReady{"AdEventSo", "OnRewardedAdNotReady"};

    void InvokeRewardedAdShowed() { OnRewardedAdShowed.Raise(); }
    void InvokeRewardedAdNotReady() { OnRewardedAdNotReady.Raise(); }
};
