/*
 * Drives the simulated SDK services through numbered steps and checks what comes back and when.
 * One test releases scheduled items on a worker thread, one closes a rewarded ad and an
 * interstitial by their overlay button, and the last compares whole traces of a session. In the ad
 * test callbacks leave a name and step in the harness's journal, so one string shows both their
 * order and their timing.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "Platform/App/TraceRecorder.h"
#include "Platform/Services/SdkCallbackThread.h"
#include "tests/Services/ServicesHarness.h"

TEST(SdkCallbackThread, RunsItemsOnItsOwnThreadOnlyOnceTheirTimeIsReachedInOrder) {
    SdkCallbackThread thread;
    std::vector<std::string> ran;  // written on the worker, read here after AdvanceTo returns
    std::atomic<bool> onMain{false};
    const auto main = std::this_thread::get_id();
    auto item = [&](std::string name) {
        return [&, name] {
            // Sticky: one item run on the main thread leaves it true for the final check.
            onMain = onMain || std::this_thread::get_id() == main;
            ran.push_back(name);
        };
    };
    thread.Schedule(200, item("b200"));
    thread.Schedule(100, item("a100"));
    thread.Schedule(200, item("c200"));  // same time: in the order scheduled
    thread.Schedule(300, [&, item] {
        ran.push_back("d300");
        // 250 lies below the 300 being released, so this runs within the same AdvanceTo(300) and
        // makes the fifth entry.
        thread.Schedule(250, item("e250, scheduled by an item"));  // already due: this release
    });
    thread.AdvanceTo(99);
    EXPECT_TRUE(ran.empty());
    thread.AdvanceTo(200);
    EXPECT_EQ(ran, (std::vector<std::string>{"a100", "b200", "c200"}));
    thread.AdvanceTo(300);
    EXPECT_EQ(ran.size(), 5u);
    EXPECT_EQ(ran.back(), "e250, scheduled by an item");
    EXPECT_EQ(thread.ScheduledCount(), 0u);
    EXPECT_FALSE(onMain);
}

TEST(SimulatedAdNetwork, TheDesktopOverlayCountsDownAndItsCloseButtonClosesWithoutTheReward) {
    ServicesHarness h;
    AdManager* ads = h.MakeAdManager([](AdManager& m) { m.interstitialAdInterval = 0; });
    h.RunTo(1);
    h.levelEvents.InvokeOnLevelStarted();
    h.RunTo(31);
    ASSERT_TRUE(ads->ShowRewardedAd(h.Noting("reward"), h.Noting("closed")));
    h.RunTo(91);
    AdOverlayState overlay = h.Network().Overlay();
    EXPECT_TRUE(overlay.showing);
    EXPECT_EQ(overlay.format, AdFormat::Rewarded);
    // Sixty steps after the request at 31, four seconds remain, so the close comes before the
    // countdown ends.
    EXPECT_NEAR(overlay.secondsLeft, 4.0, 1e-6);
    h.Network().PressClose();
    h.Network().PressClose();  // a second press does nothing more
    // Runs far past the countdown, so a late reward or a second close would show up in the
    // journal. The press at 91 is heard at step 92.
    h.RunTo(400);
    EXPECT_EQ(h.journal.Joined(), "closed@92");
    EXPECT_FALSE(h.Network().Overlay().showing);

    // An interstitial's close button is its normal close.
    ASSERT_TRUE(ads->CanShowInter());
    ads->ShowInterstitialAd(h.Noting("complete"), h.Noting("fail"));
    EXPECT_TRUE(h.Network().Overlay().showing);
    h.Network().PressClose();
    h.RunTo(401);
    EXPECT_EQ(h.journal.Joined(), "closed@92 complete@401");
}

namespace {
// A session touching every simulated service, traced; returns the trace.
std::string TracedSession(uint64_t seed) {
    SimulatedServicesConfig config;
    config.seed = seed;
    ServicesHarness h(config);
    TraceRecorder trace;
    // Opened before the managers are made, so what they do while starting can be traced too.
    trace.OpenInMemory();
    AdManager* ads = h.MakeAdManager([](AdManager& m) { m.interstitialAdInterval = 0; });
    h.MakeAnalyticManager();
    h.RunTo(3);
    h.levelEvents.InvokeOnLevelStarted();
    h.RunTo(40);
    ads->ShowRewardedAd(
        [] { GameAnalyticManager::SendRewardedAdEvent(GameAnalyticManager::TimerAddTime); },
        nullptr);
    h.RunTo(400);
    if (ads->CanShowInter()) ads->ShowInterstitialAd(nullptr, nullptr);
    h.RunTo(800);
    h.levelEvents.InvokeOnLevelCompleted(120);
    h.RunTo(801);
    return trace.Text();
}
}  // namespace

TEST(SimulatedServices, AHeadlessRunIsTheSameFrameForFrameWithTheSameSeed) {
    const std::string first = TracedSession(7);
    EXPECT_EQ(first, TracedSession(7));
    EXPECT_NE(first, TracedSession(8));  // the response identifiers come from the seed
    // A nearly empty trace would make the equality above prove little.
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 30);
}
