#pragma once
// What the game needs from a mobile ad SDK: initialisation, one banner view, and interstitial
// and rewarded advertisements with their full-screen events. A phone SDK sits behind these
// through a small adapter; the desktop and headless builds use SimulatedAdNetwork.
//
// Threads. Calls into the SDK are made on the main thread. Its answers (initialisation done,
// load answers, rewards, closed, failed to open) may arrive on any thread, the SDK's own
// included: whoever receives one hands it to the main thread (MainThreadQueue::Post) before
// it touches anything of the game. The simulated network really does answer on a worker
// thread, so code that forgets this fails its tests.
//
// Objects. A loaded advertisement is shared between the SDK and the game. Destroy releases it
// on the SDK's side: it can no longer be shown, but one that is showing still finishes and
// reports its events. Handlers attached to an event run in the order they were attached, all
// of them for each event, even if one of them destroys the advertisement.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

// A load or show error, as the SDK reports it.
struct AdError {
    int code = 0;
    std::string domain;
    std::string message;
    // The text the game writes to its log.
    std::string ToString() const {
        return fmt::format("Code: {}, Domain: {}, Message: {}", code, domain, message);
    }
};

// An ad request. The game sends no targeting parameters; it says only whether the player's
// consent lets the advertisement be personalised (the networks' "npa" extra when not).
struct AdRequest {
    bool nonPersonalizedAds = false;
};

// A banner's size in density-independent pixels (160 of them to the inch).
struct AdSize {
    int widthDp = 320;
    int heightDp = 50;
    // The SDK's standard banner, 320 x 50.
    static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom, Center };

// What a rewarded advertisement grants: its type text and amount, set up with the ad unit.
struct Reward {
    std::string type;
    double amount = 0;
};

// Handed to the initialisation callback; the game does not read it.
struct InitializationStatus {
    bool complete = true;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    // Loads an advertisement into the view; a loaded banner shows unless hidden.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the banner from the screen for good.
    virtual void Destroy() = 0;
};

// What interstitial and rewarded advertisements have in common.
class FullScreenAd {
public:
    using ClosedHandler = std::function<void()>;
    using FailedToOpenHandler = std::function<void(const AdError& error)>;

    virtual ~FullScreenAd() = default;
    // The full-screen content was closed.
    virtual void AddClosedHandler(ClosedHandler handler) = 0;
    // The full-screen content failed to open.
    virtual void AddFailedToOpenHandler(FailedToOpenHandler handler) = 0;
    // Whether Show would open it now (loaded, not shown yet, not destroyed).
    virtual bool CanShowAd() const = 0;
    virtual void Destroy() = 0;
    // The response information, as text for the log.
    virtual std::string ResponseInfoText() const = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    using RewardHandler = std::function<void(const Reward& reward)>;
    // onReward is called (on any thread) when the user has earned the reward.
    virtual void Show(RewardHandler onReward) = 0;
};

class AdSdk {
public:
    using InitializeHandler = std::function<void(const InitializationStatus& status)>;
    // Exactly one of the two is set: the advertisement, or the error.
    using InterstitialLoadHandler =
        std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
    using RewardedLoadHandler =
        std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;

    virtual ~AdSdk() = default;
    virtual void Initialize(InitializeHandler onComplete) = 0;
    virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                                    InterstitialLoadHandler onLoaded) = 0;
    virtual void LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                                RewardedLoadHandler onLoaded) = 0;
};
