/*
 * Plays an ad network on game time: a load, a show or a close schedules its answer on the shared
 * callback thread, with delays and outcomes taken from the config. On the worker, an answer first
 * posts the change of network state to the main thread through OnMain, then calls the game's
 * handlers, if there are any. The network's state sits in one Core that ads, banners and scheduled
 * items refer to weakly, so that answers outliving the network change nothing in it. A full-screen
 * advertisement can be shown once, and at most one is on screen at a time.
 */
#include "Platform/Services/SimulatedAdNetwork.h"

// Sections: the network's state; full-screen advertisements; banners; the network.

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "Platform/Core/FullScreenCover.h"
#include "Platform/Core/MainThreadQueue.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/SdkCallbackThread.h"
#include "Platform/Services/ServicesState.h"

namespace {
constexpr const char* ErrorDomain = "SimulatedAdNetwork";

int64_t SecondsToNs(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1e9));
}

class SimFullScreen;
class SimBanner;
}  // namespace

// --- the network's state (main thread) ---

struct SimulatedAdNetwork::Core {
    std::shared_ptr<SdkCallbackThread> thread;
    SimulatedAdConfig config;
    Random random;
    // The advertisement on screen, if any.
    std::shared_ptr<SimFullScreen> showing;
    int64_t showEndNs = 0;
    bool rewardGranted = false;
    // Not owned: a banner takes its own entry out in its destructor, so no pointer here outlives
    // its banner.
    std::map<uint64_t, SimBanner*> banners;
    uint64_t nextBannerId = 1;

    int64_t DueIn(double seconds) const { return Time::RunTimeNs() + SecondsToNs(seconds); }
    // Find may give null, and then the news is dropped. The listener is called in place, so the
    // worker posts its notes through OnMain instead of calling this directly.
    static void Note(AdFormat format, std::string_view what, const AdRequest* request = nullptr) {
        if (ServicesState* s = RunState<ServicesState>::Find(); s && s->adListener)
            s->adListener(format, what, request);
    }
    // Takes one draw from the seeded generator, so the same seed and the same order of successful
    // loads give the same identifiers.
    std::string NewResponseInfo(const std::string& unitId) {
        return fmt::format("Response ID: sim-{:08x}, Adapter: SimulatedAdNetwork, Ad unit: {}",
                           random.NextU32(), unitId);
    }
};

using Core = SimulatedAdNetwork::Core;

namespace {
// Posts a main-thread step of an answer that runs only while the network exists.
template <class F>
void OnMain(const std::weak_ptr<Core>& weak, F step) {
    // Locks the network only when the step runs; if it has gone by then, the step is skipped. The
    // lock also keeps Core alive until the step returns.
    MainThreadQueue::Post([weak, step = std::move(step)]() mutable {
        if (auto core = weak.lock()) step(*core);
    });
}

// --- full-screen advertisements ---

// What an interstitial and a rewarded advertisement share. Handler lists are read on the
// worker thread and written on the main thread, hence the lock; the rest is main-thread state.
class SimFullScreen : public std::enable_shared_from_this<SimFullScreen> {
public:
    SimFullScreen(std::weak_ptr<Core> core, AdFormat format, std::string responseInfo)
        : core(std::move(core)), format(format), responseInfo(std::move(responseInfo)) {}

    void AddClosed(FullScreenAd::ClosedHandler h) {
        std::lock_guard lock(_mutex);
        _closed.push_back(std::move(h));
    }
    void AddFailedToOpen(FullScreenAd::FailedToOpenHandler h) {
        std::lock_guard lock(_mutex);
        _failed.push_back(std::move(h));
    }
    // Turns false at the first Show to reach BeginShow, even a failed one, and takes no account of
    // another advertisement on screen.
    bool CanShow() const { return !_shown && !_destroyed; }
    void Destroy() { _destroyed = true; }

    // Main thread: either puts the advertisement on screen and returns true, or schedules its
    // failure to open and returns false.
    bool BeginShow(Core& c, bool failOpen) {
        Core::Note(format, "show");
        // An empty message stands for no error. The first condition below that holds supplies the
        // reason, so a destroyed advertisement reports that even if it was also shown.
        AdError why{0, ErrorDomain, ""};
        if (_destroyed)
            why = {1, ErrorDomain, "The ad has been destroyed."};
        else if (_shown)
            why = {1, ErrorDomain, "The ad has already been shown."};
        else if (c.showing)
            why = {2, ErrorDomain, "Another ad is showing."};
        else if (failOpen)
            why = {4, ErrorDomain, "The ad failed to open (simulated)."};
        if (!why.message.empty()) {
            _shown = true;
            ScheduleFailToOpen(c, why);
            return false;
        }
        _shown = true;
        c.showing = shared_from_this();
        // On screen from now on: the game beneath is paused until it closes.
        FullScreenCover::Begin();
        c.showEndNs = c.DueIn(c.config.watchSeconds);
        c.rewardGranted = false;
        return true;
    }

    // Schedules the end of the showing at dueNs: the reward first when granted, then the close.
    void ScheduleFinish(Core& c, int64_t dueNs, bool granted, RewardedAd::RewardHandler onReward) {
        auto self = shared_from_this();
        // What the item needs is copied now, on the main thread: a later SetConfig cannot change
        // the reward of a showing already begun. Only a weak Core is captured, since Core holds
        // the thread and the thread holds the item, which would otherwise form a cycle.
        std::weak_ptr<Core> weak = core;
        Reward reward = c.config.reward;
        c.thread->Schedule(dueNs, [self, weak, granted, reward, onReward = std::move(onReward)] {
            if (self->_finished.exchange(true)) return;  // closed by the button already
            if (granted) {
                OnMain(weak, [self](Core& c) {
                    if (c.showing == self) c.rewardGranted = true;
                    Core::Note(self->format, "reward");
                });
                if (onReward) onReward(reward);
            }
            self->DeliverClosed();
        });
    }

    // The close button: closes now, without a reward that hasn't been granted yet.
    void CloseNow(Core& c) {
        // Whichever sets the flag first, this button or the item from ScheduleFinish, delivers the
        // close; the other finds it true and leaves, so the closed handlers are run once. With a
        // 10-second watch closed at 4 seconds, the item due at 10 returns at once without a
        // reward.
        if (_finished.exchange(true)) return;
        auto self = shared_from_this();
        c.thread->Schedule(Time::RunTimeNs(), [self] { self->DeliverClosed(); });
    }

    // Weak because Core::showing owns the advertisement while it is on screen; a shared pointer
    // back would keep both alive.
    std::weak_ptr<Core> core;
    const AdFormat format;
    const std::string responseInfo;

private:
    // Worker thread.
    void DeliverClosed() {
        auto self = shared_from_this();
        // Posted before the handlers are called, so the slot is free and the cover is lifted
        // before anything those handlers post to the queue runs. End is called only when this
        // showing is the current one, which keeps it paired with the Begin in BeginShow.
        OnMain(core, [self](Core& c) {
            if (c.showing == self) {
                c.showing.reset();
                FullScreenCover::End();
            }
            Core::Note(self->format, "closed");
        });
        std::vector<FullScreenAd::ClosedHandler> handlers;
        {
            std::lock_guard lock(_mutex);
            // Copied so that the handlers run without the lock: one that adds another handler
            // would otherwise block on the same mutex.
            handlers = _closed;
        }
        for (auto& h : handlers)
            if (h) h();
    }

    void ScheduleFailToOpen(Core& c, AdError error) {
        auto self = shared_from_this();
        // Due now but run from AdvanceTo's release, so the game hears of the failure after Show
        // has returned, and handlers added before that release are included.
        c.thread->Schedule(Time::RunTimeNs(), [self, error] {
            OnMain(self->core, [self](Core&) { Core::Note(self->format, "failed_to_open"); });
            std::vector<FullScreenAd::FailedToOpenHandler> handlers;
            {
                std::lock_guard lock(self->_mutex);
                handlers = self->_failed;
            }
            for (auto& h : handlers)
                if (h) h(error);
        });
    }

    std::mutex _mutex;
    std::vector<FullScreenAd::ClosedHandler> _closed;
    std::vector<FullScreenAd::FailedToOpenHandler> _failed;
    bool _shown = false;
    bool _destroyed = false;
    std::atomic<bool> _finished{false};
};

class SimInterstitial final : public InterstitialAd {
public:
    explicit SimInterstitial(std::shared_ptr<SimFullScreen> ad) : _ad(std::move(ad)) {}
    void AddClosedHandler(ClosedHandler h) override { _ad->AddClosed(std::move(h)); }
    void AddFailedToOpenHandler(FailedToOpenHandler h) override {
        _ad->AddFailedToOpen(std::move(h));
    }
    bool CanShowAd() const override { return _ad->CanShow(); }
    void Destroy() override { _ad->Destroy(); }
    std::string ResponseInfoText() const override { return _ad->responseInfo; }
    void Show() override {
        auto core = _ad->core.lock();
        // With the network gone there is nothing to schedule an answer on, so Show does nothing
        // and no handler is called.
        if (!core) return;
        const bool failOpen = core->config.interstitial == InterstitialBehaviour::FailOpen;
        if (_ad->BeginShow(*core, failOpen))
            _ad->ScheduleFinish(*core, core->showEndNs, false, nullptr);
    }

private:
    std::shared_ptr<SimFullScreen> _ad;
};

class SimRewarded final : public RewardedAd {
public:
    explicit SimRewarded(std::shared_ptr<SimFullScreen> ad) : _ad(std::move(ad)) {}
    void AddClosedHandler(ClosedHandler h) override { _ad->AddClosed(std::move(h)); }
    void AddFailedToOpenHandler(FailedToOpenHandler h) override {
        _ad->AddFailedToOpen(std::move(h));
    }
    bool CanShowAd() const override { return _ad->CanShow(); }
    void Destroy() override { _ad->Destroy(); }
    std::string ResponseInfoText() const override { return _ad->responseInfo; }
    void Show(RewardHandler onReward) override {
        auto core = _ad->core.lock();
        if (!core) return;
        const RewardedBehaviour behaviour = core->config.rewarded;
        if (!_ad->BeginShow(*core, behaviour == RewardedBehaviour::FailOpen)) return;
        // Half the watch and no reward: with watchSeconds 10 the close comes at 5, while showEndNs
        // still stands at 10, so the overlay has 5 seconds left when it vanishes.
        if (behaviour == RewardedBehaviour::CloseEarly)
            _ad->ScheduleFinish(*core, core->DueIn(core->config.watchSeconds / 2), false,
                                std::move(onReward));
        else
            _ad->ScheduleFinish(*core, core->showEndNs, true, std::move(onReward));
    }

private:
    std::shared_ptr<SimFullScreen> _ad;
};

// --- banners ---

class SimBanner final : public BannerView {
public:
    SimBanner(std::weak_ptr<Core> core, uint64_t id, AdSize size)
        : size(size), _core(std::move(core)), _id(id) {}
    ~SimBanner() override {
        if (auto c = _core.lock()) c->banners.erase(_id);
    }
    void LoadAd(const AdRequest& request) override {
        auto c = _core.lock();
        if (!c) return;
        Core::Note(AdFormat::Banner, "load", &request);
        // Only the id travels with the item: the banner may have been deleted before the answer is
        // due, and then the lookup finds nothing.
        const uint64_t id = _id;
        std::weak_ptr<Core> weak = _core;
        // Banners have no answer the game listens to; the worker only passes the news on.
        c->thread->Schedule(c->DueIn(c->config.loadSeconds), [weak, id] {
            OnMain(weak, [id](Core& c) {
                auto it = c.banners.find(id);
                if (it == c.banners.end() || it->second->destroyed) return;
                it->second->loaded = true;
                Core::Note(AdFormat::Banner, "loaded");
            });
        });
    }
    void Show() override {
        hidden = false;
        Core::Note(AdFormat::Banner, "show");
    }
    void Hide() override { hidden = true; }
    void Destroy() override { destroyed = true; }

    const AdSize size;
    bool loaded = false;
    bool hidden = false;
    bool destroyed = false;

private:
    std::weak_ptr<Core> _core;
    uint64_t _id;
};
}  // namespace

// --- the network ---

SimulatedAdNetwork::SimulatedAdNetwork(std::shared_ptr<SdkCallbackThread> thread, uint64_t seed)
    : _core(std::make_shared<Core>()) {
    _core->thread = std::move(thread);
    _core->random.Seed(seed);
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // Steps still in the queue can no longer lock Core once it is gone, so a posted close would
    // not lift the cover; it is done here to match the Begin.
    if (_core->showing) FullScreenCover::End();
}

void SimulatedAdNetwork::Initialize(InitializeHandler onComplete) {
    _core->thread->Schedule(Time::RunTimeNs(), [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(InitializationStatus{});
    });
}

std::unique_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(const std::string&, AdSize size,
                                                                 AdPosition) {
    const uint64_t id = _core->nextBannerId++;
    auto banner = std::make_unique<SimBanner>(_core, id, size);
    _core->banners[id] = banner.get();
    return banner;
}

namespace {
// Schedules a load's answer: an advertisement made by make(), or the error.
template <class AdPtr, class Handler, class Make>
void ScheduleLoad(Core& c, const std::weak_ptr<Core>& weak, AdFormat format,
                  const std::string& unitId, const AdRequest& request, bool noFill,
                  Handler onLoaded, Make make) {
    Core::Note(format, "load", &request);
    std::optional<AdError> error;
    if (unitId.empty())
        error = AdError{1, ErrorDomain, "Invalid ad unit ID."};
    else if (noFill)
        error = AdError{3, ErrorDomain, "No fill."};
    AdPtr ad;
    // Made here on the main thread because the random generator is main-thread state. On an error
    // ad stays null and no identifier is drawn, so a failed load leaves the sequence untouched.
    if (!error) ad = make(std::make_shared<SimFullScreen>(weak, format, c.NewResponseInfo(unitId)));
    c.thread->Schedule(c.DueIn(c.config.loadSeconds),
                       [weak, format, ad, error, onLoaded = std::move(onLoaded)] {
                           OnMain(weak, [format, failed = error.has_value()](Core&) {
                               Core::Note(format, failed ? "load_failed" : "loaded");
                           });
                           if (onLoaded) onLoaded(ad, error);
                       });
}
}  // namespace

void SimulatedAdNetwork::LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                                            InterstitialLoadHandler onLoaded) {
    ScheduleLoad<std::shared_ptr<InterstitialAd>>(
        *_core, _core, AdFormat::Interstitial, unitId, request,
        _core->config.interstitial == InterstitialBehaviour::NoFill, std::move(onLoaded),
        [](std::shared_ptr<SimFullScreen> ad) { return std::make_shared<SimInterstitial>(ad); });
}

void SimulatedAdNetwork::LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                                        RewardedLoadHandler onLoaded) {
    ScheduleLoad<std::shared_ptr<RewardedAd>>(
        *_core, _core, AdFormat::Rewarded, unitId, request,
        _core->config.rewarded == RewardedBehaviour::NoFill, std::move(onLoaded),
        [](std::shared_ptr<SimFullScreen> ad) { return std::make_shared<SimRewarded>(ad); });
}

const SimulatedAdConfig& SimulatedAdNetwork::Config() const {
    return _core->config;
}
// Loads already scheduled keep their answer and their due time, and an advertisement on screen
// keeps its end and reward. Whether a loaded one opens is still decided by the config at its Show.
void SimulatedAdNetwork::SetConfig(const SimulatedAdConfig& config) {
    _core->config = config;
}

AdOverlayState SimulatedAdNetwork::Overlay() const {
    AdOverlayState s;
    if (!_core->showing) return s;
    s.showing = true;
    s.format = _core->showing->format;
    // Held at zero for the time when the end has passed but the close has not yet been handled;
    // 2,500,000,000 ns left reads as 2.5.
    s.secondsLeft = std::max<int64_t>(0, _core->showEndNs - Time::RunTimeNs()) * 1e-9;
    s.rewardGranted = _core->rewardGranted;
    s.responseInfo = _core->showing->responseInfo;
    return s;
}

BannerState SimulatedAdNetwork::Banner() const {
    // The map runs in id order, so with several visible the oldest banner is the one reported. Its
    // height goes from dp to pixels at 160 to the inch: 50 dp at 320 dpi gives 100.
    for (auto& [id, banner] : _core->banners)
        if (banner->loaded && !banner->hidden && !banner->destroyed)
            return {true, static_cast<float>(banner->size.heightDp) * Screen::dpi() / 160.0f};
    return {};
}

void SimulatedAdNetwork::PressClose() {
    if (_core->showing) _core->showing->CloseNow(*_core);
}

std::string_view SimulatedAdNetwork::FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "banner";
}
