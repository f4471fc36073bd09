/*
 * Hands the game its three SDKs out of one ServicesState per run. Ads, Consent and Analytics pass
 * through EnsureInstalled first, so the reference they return has an object behind it, while the
 * getters for the simulations return a plain pointer that may be null. The Install methods and
 * UseSimulated write that state, and BeginFrame moves the simulated SDKs on. A reference taken
 * earlier dangles once the same SDK is installed anew.
 */
#include "Platform/Services/Services.h"

#include "Platform/Core/Time.h"
#include "Platform/Services/LocalAnalytics.h"
#include "Platform/Services/RuntimePlatform.h"
#include "Platform/Services/SdkCallbackThread.h"
#include "Platform/Services/ServicesState.h"
#include "Platform/Services/SimulatedAdNetwork.h"
#include "Platform/Services/SimulatedConsent.h"

namespace {
ServicesState& State() {
    return RunState<ServicesState>::Get();
}

// UseSimulated destroys whatever the state still holds, so the SDKs are moved out before it runs.
// With only ads installed, for example, ads is parked in a local, three simulations are built, and
// InstallAds then swaps the simulated network out again.
void EnsureInstalled() {
    auto& s = State();
    if (!s.ads || !s.consent || !s.analytics) {
        // Keep what was installed by hand; fill only the gaps with simulations.
        auto ads = std::move(s.ads);
        auto consent = std::move(s.consent);
        auto analytics = std::move(s.analytics);
        Services::UseSimulated();
        if (ads) Services::InstallAds(std::move(ads));
        if (consent) Services::InstallConsent(std::move(consent));
        if (analytics) Services::InstallAnalytics(std::move(analytics));
    }
}
}  // namespace

AdSdk& Services::Ads() {
    EnsureInstalled();
    return *State().ads;
}

ConsentSdk& Services::Consent() {
    EnsureInstalled();
    return *State().consent;
}

AnalyticsSdk& Services::Analytics() {
    EnsureInstalled();
    return *State().analytics;
}

void Services::InstallAds(std::unique_ptr<AdSdk> sdk) {
    // The typed pointer may refer to the object that ads owns, which the next assignment destroys,
    // so it is cleared first. The other two Install methods follow the same order.
    State().simulatedAds = nullptr;
    State().ads = std::move(sdk);
}

void Services::InstallConsent(std::unique_ptr<ConsentSdk> sdk) {
    State().simulatedConsent = nullptr;
    State().consent = std::move(sdk);
}

void Services::InstallAnalytics(std::unique_ptr<AnalyticsSdk> sdk) {
    State().localAnalytics = nullptr;
    State().analytics = std::move(sdk);
}

void Services::UseSimulated(const SimulatedServicesConfig& config) {
    auto& s = State();
    // The old ones go first: their threads are joined before new ones start.
    s.ads.reset();
    s.consent.reset();
    s.analytics.reset();
    s.thread = std::make_shared<SdkCallbackThread>();

    auto ads = std::make_unique<SimulatedAdNetwork>(s.thread, config.seed);
    SimulatedConsentConfig consent;
    if (!config.dataDir.empty()) consent.answerFile = config.dataDir / ConsentFileName;
    consent.waitForUser = config.waitForUser;
    auto consentSdk = std::make_unique<SimulatedConsent>(s.thread, consent);
    LocalAnalyticsConfig analytics;
    if (!config.dataDir.empty()) analytics.file = config.dataDir / AnalyticsFileName;
    auto analyticsSdk = std::make_unique<LocalAnalytics>(analytics);

    // The raw pointers are taken before the moves below, since a moved-from unique_ptr holds null.
    s.simulatedAds = ads.get();
    s.simulatedConsent = consentSdk.get();
    s.localAnalytics = analyticsSdk.get();
    s.ads = std::move(ads);
    s.consent = std::move(consentSdk);
    s.analytics = std::move(analyticsSdk);
}

SimulatedAdNetwork* Services::SimulatedAds() {
    return State().simulatedAds;
}
SimulatedConsent* Services::SimulatedConsentService() {
    return State().simulatedConsent;
}
LocalAnalytics* Services::LocalAnalyticsService() {
    return State().localAnalytics;
}
SdkCallbackThread* Services::CallbackThread() {
    return State().thread.get();
}

// The thread is null until UseSimulated has run, hence the test before it is advanced.
void Services::BeginFrame() {
    auto& s = State();
    // The SDKs keep the run's clock, which goes on while an advertisement covers the game.
    if (s.thread) s.thread->AdvanceTo(Time::RunTimeNs());
    if (s.localAnalytics) s.localAnalytics->SubmitBatch();
}

void Services::Quit() {
    if (auto* analytics = State().localAnalytics) analytics->Flush();
}

// The listener lives in ServicesState and not in the network, so it outlasts a network that
// UseSimulated replaces.
void SimulatedAdNetwork::SetListener(Listener listener) {
    State().adListener = listener;
}
void SimulatedConsent::SetListener(Listener listener) {
    State().consentListener = listener;
}
void LocalAnalytics::SetListener(Listener listener) {
    State().analyticsListener = listener;
}
