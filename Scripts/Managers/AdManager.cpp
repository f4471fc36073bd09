/*
 * Runs the game's consent form, banner, interstitials and rewarded advertisements as chains of
 * requests and answers. Start asks for consent, begins the SDK's initialisation and subscribes to
 * the level start, which requests all three kinds of advertisement. SDK answers pass through
 * OnMain, so the members are changed on the main thread and need no lock. A loaded interstitial or
 * rewarded advertisement is held until shown, and its closing or failure to open loads the next.
 */
#include "Scripts/Managers/AdManager.h"

// Sections: life cycle; consent; banner; interstitial; rewarded.

#include <fmt/format.h>

#include "Platform/Core/Log.h"
#include "Platform/Core/MainThreadQueue.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"
#include "Platform/Services/AdSettings.h"
#include "Platform/Services/Services.h"
#include "Scripts/Data/AdEventSo.h"
#include "Scripts/Data/LevelEventSo.h"

namespace {
// SDK answers arrive on the SDK's thread: this hands one to the main thread, where it runs
// if the service still exists.
template <class F>
void OnMain(Ref<AdManager> self, F step) {
    // The Ref is resolved when the step runs, not when it is posted, so an answer that arrives
    // after the manager is gone is dropped.
    MainThreadQueue::Post([self, step = std::move(step)]() mutable {
        if (AdManager* manager = self.Get()) step(*manager);
    });
}

// A caller's callback, handed to the main thread; it runs whatever became of the service.
std::function<void()> OnMainThread(std::function<void()> callback) {
    // An empty callback stays empty, which lets ShowRewardedAd test the result and attach no
    // handler.
    if (!callback) return nullptr;
    return [callback = std::move(callback)] { MainThreadQueue::Post(callback); };
}

std::string ErrorText(const std::optional<AdError>& error) {
    return error ? error->ToString() : std::string("no advertisement");
}
}  // namespace

// --- life cycle ---

void AdManager::Awake() {
    // The first copy stays the service. A second one leaves before it reads settings or takes over
    // Instance.
    if (Instance) {
        World::Destroy(gameObject());
        return;
    }
    Instance = this;
    World::DontDestroyOnLoad(gameObject());
    AdSettings settings = settingsFile.empty() ? AdSettings{} : AdSettings::Load(settingsFile);
    _bannerId = settings.bannerId;
    _interId = settings.interstitialId;
    _rewId = settings.rewardedId;
    _testDeviceId = settings.consentTestDeviceId;
    _debugGeography = settings.debugGeography;
    _tagForUnderAgeOfConsent = settings.tagForUnderAgeOfConsent;
}

void AdManager::Start() {
    // A copy that removes itself goes at the end of this frame; it must not start anything.
    if (Instance.Get() != this) return;
    // Neither request is waited for: the subscription below is made at once, and the flag is set
    // when the SDK's answer reaches the main thread.
    if (!_isInitialized) {
        RequestConsent();
        Ref<AdManager> self(this);
        Services::Ads().Initialize([self](const InitializationStatus&) {
            OnMain(self, [](AdManager& m) { m._isInitialized = true; });
        });
    }
    _subscriptions.push_back(
        levelEventSo->OnLevelStarted.Subscribe<&AdManager::LevelEventSo_OnLevelStarted>(this));
    // The first interval counts from here: with 30 seconds and a Start at 2, no interstitial is
    // allowed before 32.
    _lastInterTime = Time::time();
}

void AdManager::LevelEventSo_OnLevelStarted() {
    // The banner view is kept from level to level and only loads again, while a held interstitial
    // or rewarded advertisement is destroyed before its replacement is requested.
    LoadBanner();
    LoadInterstitialAd();
    LoadRewardedAd();
}

// --- consent ---

void AdManager::RequestConsent() {
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = _tagForUnderAgeOfConsent;
    parameters.consentDebugSettings.debugGeography = _debugGeography;
    parameters.consentDebugSettings.testDeviceHashedIds = {_testDeviceId};
    Ref<AdManager> self(this);
    Services::Consent().Update(parameters, [self](std::optional<FormError> error) {
        OnMain(self, [error](AdManager& m) { m.OnConsentInfoUpdated(error); });
    });
}

void AdManager::OnConsentInfoUpdated(std::optional<FormError> error) {
    if (error) {
        Log::Error(error->ToString());
        return;
    }
    if (Services::Consent().IsConsentFormAvailable()) LoadConsentForm();
}

void AdManager::LoadConsentForm() {
    Ref<AdManager> self(this);
    Services::Consent().LoadConsentForm(
        [self](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
            // The step holds its own copy of the shared pointer, which keeps the form alive until
            // the main thread takes it.
            OnMain(self, [form, error](AdManager& m) { m.OnLoadConsentForm(form, error); });
        });
}

void AdManager::OnLoadConsentForm(std::shared_ptr<ConsentForm> form,
                                  std::optional<FormError> error) {
    // Asked for from the settings: this form is shown whatever was answered before.
    const bool asked = _privacyOptionsAsked;
    // Cleared before the error check, so that a failed load does not block the player's next
    // request in ShowPrivacyOptionsForm.
    _privacyOptionsAsked = false;
    if (error) {
        Log::Error(error->ToString());
        // A player who pressed for the form is told, not left waiting for one that won't come.
        if (asked && adEventSo) adEventSo->InvokePrivacyChoicesUnavailable();
        return;
    }
    // Held in a member so that the form outlives this call while it is on screen.
    _consentForm = std::move(form);
    if (!_consentForm || _consentFormShowing) return;  // one form on screen at a time
    // An unasked form, from the start or from the reload in OnShowForm, appears only while consent
    // is required. This is also what ends the cycle of showing and loading.
    if (!asked && Services::Consent().GetConsentStatus() != ConsentStatus::Required) return;
    // Raised before Show and lowered in OnShowForm, so a form loaded in between is not shown on
    // top.
    _consentFormShowing = true;
    Ref<AdManager> self(this);
    _consentForm->Show([self](std::optional<FormError> showError) {
        OnMain(self, [showError](AdManager& m) { m.OnShowForm(showError); });
    });
}

bool AdManager::ShowPrivacyOptionsForm() {
    // The second flag covers the time between the press and the loaded form, so repeated presses
    // start one load.
    if (_consentFormShowing || _privacyOptionsAsked) return false;
    _privacyOptionsAsked = true;
    LoadConsentForm();
    return true;
}

AdRequest AdManager::MakeRequest() const {
    return AdRequest{.nonPersonalizedAds = !Services::Consent().PersonalizedAdsAllowed()};
}

void AdManager::OnShowForm(std::optional<FormError> error) {
    // Lowered on an error too, or no later form could be shown.
    _consentFormShowing = false;
    if (error) {
        Log::Error(error->ToString());
        return;
    }
    // Shown again for as long as consent stays required.
    LoadConsentForm();
}

// --- banner ---

void AdManager::LoadBanner() {
    if (!_bannerView) CreateBannerView();
    Log::Info("Loading banner ad.");
    _bannerView->LoadAd(MakeRequest());
}

void AdManager::CreateBannerView() {
    Log::Info("Creating banner view");
    if (_bannerView) return;
    _bannerView = Services::Ads().CreateBannerView(_bannerId, AdSize::Banner(), AdPosition::Bottom);
}

// --- interstitial ---

void AdManager::LoadInterstitialAd() {
    // From here until the new answer arrives nothing is held, so CanShowInter answers false
    // meanwhile.
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    Log::Info("Loading the interstitial ad.");
    Ref<AdManager> self(this);
    Services::Ads().LoadInterstitialAd(
        _interId, MakeRequest(),
        [self](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
            OnMain(self, [ad, error](AdManager& m) { m.OnInterstitialLoaded(ad, error); });
        });
}

void AdManager::OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad,
                                     std::optional<AdError> error) {
    // A failed load is not repeated here. The next level start asks again, as does CanShowInter
    // once the interval has passed.
    if (!ad || error) {
        Log::Error("interstitial ad failed to load an ad with error : " + ErrorText(error));
        return;
    }
    Log::Info("Interstitial ad loaded with response : " + ad->ResponseInfoText());
    _interstitialAd = std::move(ad);
}

bool AdManager::CanShowInter() {
    // Tested first, so a call within the interval starts no load. With the last one at 100 and an
    // interval of 30, 129.9 is refused and 130 goes on.
    if (Time::time() - _lastInterTime < static_cast<double>(interstitialAdInterval)) {
        Log::Info("Interstitial ad interval is not passed yet.");
        return false;
    }
    if (_interstitialAd) return _interstitialAd->CanShowAd();
    LoadInterstitialAd();
    return false;
}

void AdManager::ShowInterstitialAd(std::function<void()> onComplete, std::function<void()> onFail) {
    Log::Info("Showing interstitial ad.");
    if (!_interstitialAd) {
        // Called without CanShowInter's yes: nothing to show. For the caller that is a failure
        // to open, told later as any answer is, so that it gets its buttons back.
        Log::Error(
            "Interstitial ad failed to open full screen content with error : no interstitial ad is "
            "loaded");
        // Posted rather than called, so the caller has returned from this method before its
        // callback runs.
        if (onFail) MainThreadQueue::Post(std::move(onFail));
        LoadInterstitialAd();
        return;
    }
    // Attached before Show so that no answer is missed, and at each showing because the handlers
    // carry this caller's callbacks.
    RegisterReloadHandler(*_interstitialAd, std::move(onComplete), std::move(onFail));
    _interstitialAd->Show();
    // The interval runs from the showing, not the closing, and counts even if the advertisement
    // then fails to open.
    _lastInterTime = Time::time();
}

void AdManager::RegisterReloadHandler(InterstitialAd& interstitial,
                                      std::function<void()> onComplete,
                                      std::function<void()> onFail) {
    Ref<AdManager> self(this);
    interstitial.AddClosedHandler([self, onComplete] {
        OnMain(self, [onComplete](AdManager& m) {
            Log::Info("Interstitial Ad full screen content closed.");
            // The caller goes first; the load after it destroys the advertisement that has just
            // closed.
            if (onComplete) onComplete();
            m.LoadInterstitialAd();
        });
    });
    interstitial.AddFailedToOpenHandler([self, onFail](const AdError& error) {
        OnMain(self, [onFail, error](AdManager& m) {
            Log::Error("Interstitial ad failed to open full screen content with error : " +
                       error.ToString());
            if (onFail) onFail();
            m.LoadInterstitialAd();
        });
    });
}

// --- rewarded ---

void AdManager::LoadRewardedAd() {
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    Log::Info("Loading the rewarded ad.");
    Ref<AdManager> self(this);
    Services::Ads().LoadRewardedAd(
        _rewId, MakeRequest(),
        [self](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
            OnMain(self, [ad, error](AdManager& m) { m.OnRewardedLoaded(ad, error); });
        });
}

void AdManager::OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
    if (!ad || error) {
        Log::Error("Rewarded ad failed to load an ad with error : " + ErrorText(error));
        return;
    }
    Log::Info("Rewarded ad loaded with response : " + ad->ResponseInfoText());
    _rewardedAd = std::move(ad);
    // These handlers carry no caller's callback, so they are attached once at loading.
    // ShowRewardedAd adds the caller's own behind them.
    RegisterReloadHandler(*_rewardedAd);
}

void AdManager::RegisterReloadHandler(RewardedAd& rewarded) {
    Ref<AdManager> self(this);
    rewarded.AddClosedHandler([self] {
        OnMain(self, [](AdManager& m) {
            Log::Info("Rewarded Ad full screen content closed.");
            m.LoadRewardedAd();
        });
    });
    rewarded.AddFailedToOpenHandler([self](const AdError& error) {
        OnMain(self, [error](AdManager& m) {
            Log::Error("Rewarded ad failed to open full screen content with error : " +
                       error.ToString());
            m.LoadRewardedAd();
        });
    });
}

bool AdManager::IsRewardedReady() {
    if (!_rewardedAd) {
        // The answer comes by way of the main thread's queue, so this load serves a later press
        // rather than this one.
        LoadRewardedAd();
        if (!_rewardedAd) return false;
    }
    return _rewardedAd->CanShowAd();
}

Task AdManager::UntilRewardedAdReady() {
    for (;;) {
        co_await WaitFrames(1);
        // Looked up anew each frame, since the service may be missing or replaced during the wait.
        // The loop requests no load itself and relies on those started elsewhere.
        AdManager* ads = Instance.Get();
        if (ads && ads->HasRewardedAdReady()) co_return;
    }
}

bool AdManager::ShowRewardedAd(std::function<void()> onReward, std::function<void()> onClosed,
                               std::function<void()> onFailedToOpen) {
    // Asking also starts a load when none is held, so a refused press prepares the next.
    const bool ready = IsRewardedReady();
    if (ready) {
        // Behind the service's own handlers, attached when the advertisement was loaded.
        if (auto closed = OnMainThread(std::move(onClosed)))
            _rewardedAd->AddClosedHandler(std::move(closed));
        if (auto failed = OnMainThread(std::move(onFailedToOpen)))
            _rewardedAd->AddFailedToOpenHandler([failed](const AdError&) { failed(); });
        Ref<AdManager> self(this);
        // Unlike the two callbacks above, the reward goes through OnMain and needs the service
        // alive, because the event is raised on its channel before onReward runs.
        _rewardedAd->Show([self, onReward](const Reward& reward) {
            OnMain(self, [onReward, reward](AdManager& m) {
                m.adEventSo->InvokeRewardedAdShowed();
                if (onReward) onReward();
                Log::Info(fmt::format("Rewarded ad rewarded the user. Type: {0}, amount: {1}.",
                                      reward.type, reward.amount));
            });
        });
    } else {
        // On this path none of the caller's callbacks runs; the event and the false answer are all
        // it gets.
        adEventSo->InvokeRewardedAdNotReady();
    }
    return ready;
}
