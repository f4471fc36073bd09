#pragma once
// Where the game reaches the outside SDKs: the ad SDK, the consent SDK and the analytics SDK.
//
// A phone build installs its adapters before the first frame (InstallAds...). The desktop and
// headless builds use the simulations (UseSimulated): SimulatedAdNetwork, SimulatedConsent and
// LocalAnalytics, which share one SdkCallbackThread; when nothing has been installed, the
// first call of Ads(), Consent() or Analytics() sets them up with the defaults below, which
// keep the consent answer and the analytics events in memory only.
//
// The frame loop calls BeginFrame at step 2, just before the main-thread queue runs (it lets
// the simulated SDKs' answers due by now through and hands the analytics batch to its writer),
// and Quit when the application quits (the analytics file is flushed). What is installed
// belongs to the running engine (ServicesState.h): when the engine goes, everything installed
// is released, threads are joined and listeners are forgotten.
//
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "Platform/Services/AdSdk.h"
#include "Platform/Services/AnalyticsSdk.h"
#include "Platform/Services/ConsentSdk.h"

class SdkCallbackThread;
class SimulatedAdNetwork;
class SimulatedConsent;
class LocalAnalytics;

struct SimulatedServicesConfig {
    // The data folder; the consent answer and the analytics events are kept in files there.
    // Empty: in memory only, for this run.
    std::filesystem::path dataDir;
    // Seeds the simulated network's draws (the response identifiers).
    uint64_t seed = 1;
    // The desktop window: the consent form waits for its buttons instead of answering itself.
    bool waitForUser = false;
};

class Services {
public:
    static constexpr std::string_view ConsentFileName = "consent.json";
    static constexpr std::string_view AnalyticsFileName = "analytics.jsonl";

    static AdSdk& Ads();
    static ConsentSdk& Consent();
    static AnalyticsSdk& Analytics();

    static void InstallAds(std::unique_ptr<AdSdk> sdk);
    static void InstallConsent(std::unique_ptr<ConsentSdk> sdk);
    static void InstallAnalytics(std::unique_ptr<AnalyticsSdk> sdk);
    // Installs the three simulations, replacing whatever was installed.
    static void UseSimulated(const SimulatedServicesConfig& config = {});

    // The simulations, while they are the ones installed (the runner's script lines and the
    // desktop's overlays reach them here); nullptr otherwise.
    static SimulatedAdNetwork* SimulatedAds();
    static SimulatedConsent* SimulatedConsentService();
    static LocalAnalytics* LocalAnalyticsService();
    static SdkCallbackThread* CallbackThread();

    static void BeginFrame();
    static void Quit();
};
