#pragma once
// The game's advertising service: consent, the banner, interstitials with their interval, and
// rewarded advertisements for the screens and power-ups. One for the whole run; it survives
// scene loads and is reached through Instance.
//
// Start: asks for consent and initialises the ad SDK (without waiting for consent). Every
// level start loads a banner, an interstitial and a rewarded advertisement afresh, each
// request saying whether the player's consent lets it be personalised. The player can answer
// the consent form again from the settings (ShowPrivacyOptionsForm). Every
// answer of the ad and consent SDKs comes in on some other thread and is handed to the main
// thread (MainThreadQueue) before anything is done with it, so all handlers here and all of
// the callers' callbacks run on the main thread.
//
// Set up with the scene (inside a CreationScope, before Awake): the two channels, the
// interval, and settingsFile, the ad settings (AdSettings.h) read when the service is created.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/Services/AdSdk.h"
#include "Platform/Services/ConsentSdk.h"
#include "Platform/Tasks/Task.h"

class AdEventSo;
class LevelEventSo;

class AdManager : public Component {
public:
    static inline Ref<AdManager> Instance;

    AdEventSo* adEventSo = nullptr;
    LevelEventSo* levelEventSo = nullptr;
    // Shortest time between two interstitials, in seconds of game time.
    int interstitialAdInterval = 30;
    // The ad settings file; empty: the built-in defaults.
    std::filesystem::path settingsFile;

    void Awake() override;
    void Start() override;

    // True once the interval has passed since the last interstitial and the held interstitial
    // can be shown; past the interval with none held, starts a load and answers false.
    bool CanShowInter();
    // Shows the held interstitial; call right after CanShowInter answered true. Later, exactly
    // one of the two runs: onComplete when it closes, onFail when it fails to open.
    void ShowInterstitialAd(std::function<void()> onComplete, std::function<void()> onFail);
    // Shows the held rewarded advertisement and answers true, or raises OnRewardedAdNotReady
    // and answers false. Shown: onReward runs when the reward is earned (after
    // OnRewardedAdShowed), onClosed when it closes, whether or not it was earned;
    // onFailedToOpen, if given, when it fails to open (then neither of the others runs).
    bool ShowRewardedAd(std::function<void()> onReward, std::function<void()> onClosed,
                        std::function<void()> onFailedToOpen = nullptr);
    // Whether a rewarded advertisement is loaded and could be shown now; asks for nothing.
    bool HasRewardedAdReady() const { return _rewardedAd && _rewardedAd->CanShowAd(); }
    // The settings' "Privacy choices": loads the consent form and shows it whatever the player
    // answered before; the new answer goes with every ad request from then on. False (nothing
    // asked) while a form is being loaded for it or is on screen.
    bool ShowPrivacyOptionsForm();
    // A consent form is on screen, waiting for the player.
    bool IsConsentFormShowing() const { return _consentFormShowing; }
    // Ends in the first frame, from the next one on, in which the live service has a rewarded
    // advertisement ready: for a button that was turned off for want of one.
    static Task UntilRewardedAdReady();

private:
    void RequestConsent();
    void OnConsentInfoUpdated(std::optional<FormError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<ConsentForm> form, std::optional<FormError> error);
    void OnShowForm(std::optional<FormError> error);
    // Every ad request carries the player's consent as it stands when it is made.
    AdRequest MakeRequest() const;

    void CreateBannerView();
    void LoadBanner();
    void LoadInterstitialAd();
    void OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error);
    void RegisterReloadHandler(InterstitialAd& interstitial, std::function<void()> onComplete,
                               std::function<void()> onFail);
    void LoadRewardedAd();
    void OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error);
    bool IsRewardedReady();
    void RegisterReloadHandler(RewardedAd& rewarded);
    void LevelEventSo_OnLevelStarted();

    // Game time, in seconds, of the last interstitial shown (before the first: of Start). Kept
    // in double precision so that the interval holds to the frame however long the run.
    double _lastInterTime = 0;
    bool _isInitialized = false;
    std::shared_ptr<ConsentForm> _consentForm;
    bool _consentFormShowing = false;
    bool _privacyOptionsAsked = false;  // the next form loaded is shown, whatever the status
    std::string _bannerId;
    std::unique_ptr<BannerView> _bannerView;
    std::string _interId;
    std::shared_ptr<InterstitialAd> _interstitialAd;
    std::string _rewId;
    std::shared_ptr<RewardedAd> _rewardedAd;
    // From the settings: the consent request.
    std::string _testDeviceId;
    DebugGeography _debugGeography = DebugGeography::EEA;
    bool _tagForUnderAgeOfConsent = false;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
