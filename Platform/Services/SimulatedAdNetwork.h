#pragma once
// The ad network of the desktop and headless builds: answers like a real one, on its own
// thread (SdkCallbackThread.h), at moments taken from the run clock (Time.h), which goes on
// while the advertisement it shows covers the game (FullScreenCover.h) and the game's clock
// stands still.
//
// Loads answer loadSeconds after they are asked for, with an advertisement or, under no_fill,
// with an error. A shown advertisement runs for watchSeconds and then, as configured:
//   rewarded     watch: grants its reward and closes; close_early: closes at half the time,
//                without the reward; fail_open: fails to open (in the next frame);
//   interstitial close: closes; fail_open: fails to open.
// no_fill only concerns loads; an advertisement loaded before it still shows as watch/close.
// The behaviour is read when a load or a show is asked for, so a change applies from then on.
// Showing an advertisement that can't be shown (shown already, destroyed, or another one still
// on screen) fails to open with an error saying why.
//
// On the desktop a shown advertisement is a full-screen overlay with a countdown and a close
// button, and a loaded banner is a strip at the bottom of the screen. The window's renderer
// draws them from Overlay() and Banner(), and its close button calls PressClose, which closes
// the advertisement at once (a rewarded one without its reward if the time hasn't run out).
//
// The trace sees every call into the network and every answer as the main thread sees it
// (SetListener): load, show on the main thread when called; loaded, load_failed, reward,
// closed, failed_to_open on the main thread, just before the game's own handler of that answer.
//
// Main thread only, apart from what the worker thread does on its behalf.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Services/AdSdk.h"

class SdkCallbackThread;

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class RewardedBehaviour { Watch, CloseEarly, FailOpen, NoFill };
enum class InterstitialBehaviour { Close, FailOpen, NoFill };

struct SimulatedAdConfig {
    RewardedBehaviour rewarded = RewardedBehaviour::Watch;
    InterstitialBehaviour interstitial = InterstitialBehaviour::Close;
    double loadSeconds = 0.5;    // run time from a load to its answer
    double watchSeconds = 5.0;   // run time a shown advertisement runs
    Reward reward{"Reward", 1};  // what a rewarded advertisement grants
};

// What the desktop renderer draws over the game.
struct AdOverlayState {
    bool showing = false;
    AdFormat format = AdFormat::Interstitial;
    double secondsLeft = 0;      // the countdown
    bool rewardGranted = false;  // a rewarded advertisement whose time has run out
    std::string responseInfo;    // which advertisement it is
};

struct BannerState {
    bool visible = false;
    float heightPx = 0;  // in screen pixels, at the screen's dots per inch
};

class SimulatedAdNetwork : public AdSdk {
public:
    SimulatedAdNetwork(std::shared_ptr<SdkCallbackThread> thread, uint64_t seed);
    ~SimulatedAdNetwork() override;

    void Initialize(InitializeHandler onComplete) override;
    std::unique_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
    void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                            InterstitialLoadHandler onLoaded) override;
    void LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                        RewardedLoadHandler onLoaded) override;

    const SimulatedAdConfig& Config() const;
    void SetConfig(const SimulatedAdConfig& config);

    AdOverlayState Overlay() const;
    BannerState Banner() const;
    // The overlay's close button.
    void PressClose();

    // request: the load's request, for a load; nullptr for everything else.
    using Listener = void (*)(AdFormat format, std::string_view what, const AdRequest* request);
    // The running engine's listener (it goes with the engine).
    static void SetListener(Listener listener);
    static std::string_view FormatName(AdFormat format);

    struct Core;

private:
    std::shared_ptr<Core> _core;
    friend struct Core;
};
