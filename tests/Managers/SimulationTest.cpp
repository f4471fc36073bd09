/*
 * Drives the simulated services through whole sessions, first by pressing the overlay's close
 * button and then by recording a traced run. The traces of separate runs are compared as text, so
 * a single line in another frame makes them differ.
 */
#include <gtest/gtest.h>

#include "Platform/App/TraceRecorder.h"
#include "tests/Managers/ServicesHarness.h"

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
    // 60 of the overlay's frames have run since frame 31, which is one second of the five it
    // started with.
    EXPECT_NEAR(overlay.secondsLeft, 4.0, 1e-6);
    h.Network().PressClose();
    h.Network().PressClose();  // a second press does nothing more
    h.RunTo(400);
    // The press after frame 91 is answered in frame 92. The full five seconds would have ended
    // near frame 331, so running to 400 shows that no reward comes late.
    EXPECT_EQ(h.journal.Joined(), "closed@92");
    EXPECT_FALSE(h.Network().Overlay().showing);

    // An interstitial's close button is its normal close.
    ASSERT_TRUE(ads->CanShowInter());
    ads->ShowInterstitialAd(h.Noting("complete"), h.Noting("fail"));
    EXPECT_TRUE(h.Network().Overlay().showing);
    h.Network().PressClose();
    h.RunTo(401);
    // The journal runs on through the test, so the first entry is still there.
    EXPECT_EQ(h.journal.Joined(), "closed@92 complete@401");
}

namespace {
// A session touching every simulated service, traced; returns the trace.
std::string TracedSession(uint64_t seed) {
    SimulatedServicesConfig config;
    config.seed = seed;
    ServicesHarness h(config);
    TraceRecorder trace;
    // Opened before the managers are made, so that their first lines are in the trace.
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
    // Two empty traces would be equal as well, so the length is checked too.
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 30);
}
