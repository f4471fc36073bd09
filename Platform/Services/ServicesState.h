#pragma once
// Inside the services: what is installed for one run, and the listeners the trace hangs on
// the simulations. The Engine holds it (see Platform/Core/RunState.h); the game uses Services
// (Services.h) instead.

#include <memory>

#include "Platform/Services/LocalAnalytics.h"
#include "Platform/Services/RuntimePlatform.h"
#include "Platform/Services/SdkCallbackThread.h"
#include "Platform/Services/Services.h"
#include "Platform/Services/SimulatedAdNetwork.h"
#include "Platform/Services/SimulatedConsent.h"

struct ServicesState {
    ServicesState() = default;
    ServicesState(const ServicesState&) = delete;
    ServicesState& operator=(const ServicesState&) = delete;
    // The SDKs go in the order they were set up, ads first; the callback thread is joined
    // when the last of them lets go of it.
    ~ServicesState() {
        simulatedAds = nullptr;
        simulatedConsent = nullptr;
        localAnalytics = nullptr;
        ads.reset();
        consent.reset();
        analytics.reset();
        thread.reset();
    }

    std::unique_ptr<AdSdk> ads;
    std::unique_ptr<ConsentSdk> consent;
    std::unique_ptr<AnalyticsSdk> analytics;
    // Set while the simulations are the ones installed.
    std::shared_ptr<SdkCallbackThread> thread;
    SimulatedAdNetwork* simulatedAds = nullptr;
    SimulatedConsent* simulatedConsent = nullptr;
    LocalAnalytics* localAnalytics = nullptr;

    // Told what the simulations do (the trace's ad, consent and analytics lines).
    SimulatedAdNetwork::Listener adListener = nullptr;
    SimulatedConsent::Listener consentListener = nullptr;
    LocalAnalytics::Listener analyticsListener = nullptr;

    PlatformKind platform = PlatformKind::Desktop;
};
