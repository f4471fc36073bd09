/*
 * Drives the advertisement service frame by frame against a simulated ad network and checks which
 * callbacks the game gets, in which frame and in what order. The usual path is to build the
 * service, run frame 1 so that it starts, raise a level start to request the ads, and run to frame
 * 31, when the loads have answered and an ad can be shown. Results are read from two records: a
 * journal of callback names stamped with their frame, and the captured log lines, whose counts
 * show how many loads were started. Further tests cover threads, a duplicate service, the banner
 * and the settings file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Platform/Core/World.h"
#include "Platform/Services/AdSettings.h"
#include "Platform/Services/SdkCallbackThread.h"
#include "tests/Managers/ServicesHarness.h"

#ifndef THREADLOCK_SOURCE_DIR
// Without a definition from the build, the settings path at the end is relative to the working
// directory, so the tests then have to run from the source root.
#define THREADLOCK_SOURCE_DIR "."
#endif

// Frame numbers below: frame F ends at game time F/60 s; the service starts in frame 1; a load
// asked for after frame F answers in frame F + 30 (0.5 s), a shown advertisement runs 300
// frames (5 s).

TEST(AdManager, InterstitialIntervalHoldsToTheFrameFromStartAndFromEachShow) {
    ServicesHarness h;
    SimulatedAdConfig config;
    config.watchSeconds = 40;  // open longer than the interval
    h.Network().SetConfig(config);
    AdManager* ads = h.MakeAdManager();
    // CanShowInter answers false both when the interval is running and when no ad is held;
    // counting this line tells the two refusals apart.
    const std::string notYet = "Interstitial ad interval is not passed yet.";

    h.RunTo(1800);  // 29.98 s after the first frame
    EXPECT_FALSE(ads->CanShowInter());
    EXPECT_EQ(h.log.Count(notYet), 1);
    EXPECT_EQ(h.log.Count("Loading the interstitial ad."), 0);

    // The service started at the end of frame 1, so frame 1801 is (1801 - 1) / 60 = 30 s later,
    // and one frame earlier is still too soon.
    h.RunTo(1801);  // exactly 30 s: on to the readiness test, which starts a load
    EXPECT_FALSE(ads->CanShowInter());
    EXPECT_EQ(h.log.Count(notYet), 1);
    EXPECT_EQ(h.log.Count("Loading the interstitial ad."), 1);
    h.RunTo(1830);
    EXPECT_EQ(h.log.Count("Loading the interstitial ad."), 1);
    h.RunTo(1831);  // the load's answer
    ASSERT_TRUE(ads->CanShowInter());
    ads->ShowInterstitialAd(h.Noting("complete"), h.Noting("fail"));

    // The interval runs from the show in game time, which stands still while the
    // advertisement covers the game: its 40 s on screen count for nothing.
    h.RunTo(1831 + 2400);
    // 40 s on screen is 2400 frames, so an ad shown after frame 1831 completes in frame 4231,
    // while game time still reads 1831 steps.
    EXPECT_EQ(h.journal.Joined(), "complete@4231");
    EXPECT_EQ(Time::TimeNs(), 1831 * Time::FixedStepNs);
    EXPECT_FALSE(ads->CanShowInter());
    EXPECT_EQ(h.log.Count(notYet), 2);
    // 1799 frames of play after the ad closes make 29.98 s, one frame short of the interval; the
    // next frame reaches 30 s.
    h.RunTo(1831 + 2400 + 1799);
    EXPECT_FALSE(ads->CanShowInter());
    EXPECT_EQ(h.log.Count(notYet), 3);
    h.RunTo(1831 + 2400 + 1800);
    EXPECT_TRUE(ads->CanShowInter());  // 30 s of play since the show; the reload has answered
}

TEST(AdManager, InterstitialRunsExactlyOneCallbackThenLoadsAgain) {
    struct Case {
        InterstitialBehaviour behaviour;
        const char* journal;
        const char* closing;
    };
    // The ad is shown after frame 31: a normal close comes 300 frames later, in frame 331, while a
    // failure to open is reported in the very next frame.
    const Case cases[] = {
        {InterstitialBehaviour::Close, "complete@331",
         "Interstitial Ad full screen content closed."},
        {InterstitialBehaviour::FailOpen, "fail@32",
         "Interstitial ad failed to open full screen content with error : Code: 4, Domain: "
         "SimulatedAdNetwork, "
         "Message: The ad failed to open (simulated)."},
    };
    for (const Case& c : cases) {
        ServicesHarness h;
        SimulatedAdConfig config;
        config.interstitial = c.behaviour;
        h.Network().SetConfig(config);
        // With the default interval, CanShowInter would refuse until 30 s after the start; zero
        // lets the ad be shown as soon as its load answers in frame 31.
        AdManager* ads = h.MakeAdManager([](AdManager& m) { m.interstitialAdInterval = 0; });
        h.RunTo(1);
        h.levelEvents.InvokeOnLevelStarted();
        h.RunTo(31);
        ASSERT_TRUE(ads->CanShowInter());
        // Remembers where the log stands, so that the comparison below covers just the lines
        // written from the show onwards.
        const size_t from = h.log.Lines().size();
        ads->ShowInterstitialAd(
            [&] {
                h.Note("complete");
                Log::Info("onComplete");
            },
            [&] {
                h.Note("fail");
                Log::Info("onFail");
            });
        // Leaves room for the reload to answer as well: after a close in frame 331 it answers in
        // frame 361, which gives the fifth expected line.
        h.RunTo(400);
        EXPECT_EQ(h.journal.Joined(), c.journal);
        const bool closed = c.behaviour == InterstitialBehaviour::Close;
        const std::vector<std::string> expected = {
            "Showing interstitial ad.", c.closing, closed ? "onComplete" : "onFail",
            "Loading the interstitial ad.", std::string("Interstitial ad loaded with response : ")};
        // The exact line count is what proves that one callback ran: a second one, or a second
        // load, would add a line. The caller's callback comes before the reload here, unlike the
        // rewarded ad's onClosed.
        auto lines = h.Texts(from);
        ASSERT_EQ(lines.size(), expected.size());
        // Compares beginnings only, since the response text after the last prefix is not fixed
        // here.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
    }
}

TEST(AdManager, RewardedCallbackContract) {
    struct Case {
        RewardedBehaviour behaviour;
        // What ShowRewardedAd returns at once. It is true even for an ad that then fails to open,
        // because that failure arrives a frame later; false means that no ad was held.
        bool answer;
        const char* journal;
    };
    // With the show after frame 31, an ad watched to its end closes in frame 331 (300 frames) and
    // one closed early in frame 181 (150 frames), without a reward. "notready" is noted in frame
    // 31 itself, within the call.
    const Case cases[] = {
        // Earned: the channel hears it just before onReward; onClosed when it closes.
        {RewardedBehaviour::Watch, true, "showed@331 reward@331 closed@331"},
        {RewardedBehaviour::CloseEarly, true, "closed@181"},
        // Fails to open: neither of the two, only the optional third.
        {RewardedBehaviour::FailOpen, true, "failed@32"},
        {RewardedBehaviour::NoFill, false, "notready@31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        ServicesHarness h;
        SimulatedAdConfig config;
        config.rewarded = c.behaviour;
        h.Network().SetConfig(config);
        AdManager* ads = h.MakeAdManager();
        h.RunTo(1);
        h.levelEvents.InvokeOnLevelStarted();
        h.RunTo(31);
        const int loadsBefore = h.log.Count("Loading the rewarded ad.");
        bool answer =
            c.behaviour == RewardedBehaviour::Watch
                ? ads->ShowRewardedAd(h.Noting("reward"),
                                      h.Noting("closed"))  // the two-callback form
                : ads->ShowRewardedAd(h.Noting("reward"), h.Noting("closed"), h.Noting("failed"));
        EXPECT_EQ(answer, c.answer);
        h.RunTo(400);
        EXPECT_EQ(h.journal.Joined(), c.journal);
        // Every outcome but "not ready" ends in a new load; "not ready" starts one itself.
        EXPECT_EQ(h.log.Count("Loading the rewarded ad."), loadsBefore + 1);
    }
}

TEST(AdManager, RewardedLogLinesAndClosingOrder) {
    ServicesHarness h;
    AdManager* ads = h.MakeAdManager();
    h.RunTo(1);
    h.levelEvents.InvokeOnLevelStarted();
    h.RunTo(31);
    const size_t from = h.log.Lines().size();
    ASSERT_TRUE(ads->ShowRewardedAd([] { Log::Info("onReward"); }, [] { Log::Info("onClosed"); }));
    // Stops in the frame in which the ad closes; the reload would answer 30 frames later and add a
    // line to the list.
    h.RunTo(331);
    // The service's own closed handler (its line, then the next load, which destroys the
    // closed advertisement) runs before the caller's, which still runs.
    const std::vector<std::string> expected = {
        "onReward", "Rewarded ad rewarded the user. Type: Reward, amount: 1.",
        "Rewarded Ad full screen content closed.", "Loading the rewarded ad.", "onClosed"};
    EXPECT_EQ(h.Texts(from), expected);
}

TEST(AdManager, ALevelStartThrowsTheHeldAdvertisementAwayAndTheLastAnswerIsKept) {
    ServicesHarness h;
    AdManager* ads = h.MakeAdManager();
    h.RunTo(1);
    h.levelEvents.InvokeOnLevelStarted();
    h.RunTo(31);
    // Right after a level start nothing is held: not ready, and one more load.
    h.levelEvents.InvokeOnLevelStarted();
    EXPECT_FALSE(ads->ShowRewardedAd(h.Noting("reward"), h.Noting("closed")));
    EXPECT_EQ(h.journal.Joined(), "notready@31");
    // Two level starts ask for one load each, and the refused show asks for the third.
    EXPECT_EQ(h.log.Count("Loading the rewarded ad."), 3);

    // Two level starts, the first one's loads slower: both answer, the later answer is held.
    SimulatedAdConfig slow;
    // At 60 frames a second, this load takes 60 frames and answers in frame 91, while the faster
    // one asked for after it takes 12 and answers in frame 43. The slow one therefore answers
    // last, although it was asked for first.
    slow.loadSeconds = 1.0;
    h.Network().SetConfig(slow);
    h.levelEvents.InvokeOnLevelStarted();
    SimulatedAdConfig fast;
    fast.loadSeconds = 0.2;
    h.Network().SetConfig(fast);
    h.levelEvents.InvokeOnLevelStarted();
    h.RunTo(31 + 60);
    std::vector<std::string> responses;
    // The prefix is 35 characters long, so substr(35) keeps just the response text.
    for (auto& line : h.Texts())
        if (line.rfind("Rewarded ad loaded with response : ", 0) == 0)
            responses.push_back(line.substr(35));
    // One answer from the first level start, two from the second level start and the refused show,
    // and two from the slow and fast loads.
    ASSERT_EQ(responses.size(), 1u + 2u + 2u);
    ASSERT_TRUE(ads->ShowRewardedAd(nullptr, nullptr));
    // The response text identifies the ad on screen: it has to be the one whose load answered
    // last. The null callbacks above also show that a caller may leave both out.
    EXPECT_EQ(h.Network().Overlay().responseInfo, responses.back());
    EXPECT_EQ(h.log.Count("Creating banner view"), 1);
    // One banner load for each of the four level starts, all into the single view; the refused
    // rewarded show adds none.
    EXPECT_EQ(h.log.Count("Loading banner ad."), 4);
}

TEST(AdManager, AnswersComeOnTheSdkThreadAndReachTheGameOnTheMainThread) {
    ServicesHarness h;
    std::vector<std::thread::id> logThreads;
    int sink = Log::AddSink(
        [&](LogLevel, std::string_view) { logThreads.push_back(std::this_thread::get_id()); });
    std::thread::id sdkThread;
    // Asks the ad network directly, without the service in between, so the callback records the
    // thread on which answers first arrive.
    Services::Ads().LoadRewardedAd("probe", {},
                                   [&](auto, auto) { sdkThread = std::this_thread::get_id(); });

    AdManager* ads = h.MakeAdManager([](AdManager& m) { m.interstitialAdInterval = 0; });
    h.RunTo(1);
    h.levelEvents.InvokeOnLevelStarted();
    h.RunTo(31);
    ASSERT_TRUE(ads->ShowRewardedAd(h.Noting("reward"), h.Noting("closed")));
    ASSERT_TRUE(ads->CanShowInter());
    ads->ShowInterstitialAd(h.Noting("complete"),
                            h.Noting("fail"));  // fails: the rewarded is on screen
    h.RunTo(400);
    // The sink writes to logThreads, which is destroyed before the harness because it was declared
    // after it. Removing the sink here keeps later log lines from reaching a dead vector.
    Log::RemoveSink(sink);

    EXPECT_EQ(sdkThread, Services::CallbackThread()->WorkerId());
    EXPECT_NE(sdkThread, h.mainThread);
    EXPECT_EQ(h.journal.Joined(), "fail@32 showed@331 reward@331 closed@331");  // no OFF-MAIN entry
    // Guards the loop below, which would pass without checking anything if no lines had been
    // recorded.
    EXPECT_GT(logThreads.size(), 10u);
    for (auto id : logThreads) EXPECT_EQ(id, h.mainThread);
}

TEST(AdManager, ASecondServiceRemovesItselfAndStartsNothing) {
    ServicesHarness h;
    // Static so that the listener can count without a capture. It keeps its value between runs of
    // the test, hence the reset.
    static int consentRequests;
    consentRequests = 0;
    SimulatedConsent::SetListener([](std::string_view what, ConsentStatus, std::string_view) {
        if (what == "request") ++consentRequests;
    });
    AdManager* first = h.MakeAdManager();
    h.RunTo(1);
    auto* copy = h.MakeAdManager();
    // A name of its own lets World::Find tell the duplicate from the first service. The pointer
    // must not be used after frame 2, when the duplicate is gone.
    copy->gameObject()->name = "AdManager copy";
    h.RunTo(2);
    EXPECT_EQ(AdManager::Instance.Get(), first);
    EXPECT_EQ(World::Find("AdManager copy"), nullptr);
    EXPECT_TRUE(first->gameObject()->SurvivesLoads());
    h.levelEvents.InvokeOnLevelStarted();
    // A duplicate still listening for level starts would have made this two.
    EXPECT_EQ(h.log.Count("Loading banner ad."), 1);
    EXPECT_EQ(consentRequests, 1);
}

TEST(AdManager, BannerIsMadeOnceAndShowsAtTheBottomOnceLoaded) {
    ServicesHarness h;
    h.MakeAdManager();
    h.RunTo(1);
    h.levelEvents.InvokeOnLevelStarted();
    EXPECT_FALSE(h.Network().Banner().visible);
    h.RunTo(31);
    BannerState banner = h.Network().Banner();
    EXPECT_TRUE(banner.visible);
    // That is 137.5 pixels, as a dp is one pixel at 160 dpi.
    EXPECT_FLOAT_EQ(banner.heightPx, 50.0f * 440.0f / 160.0f);  // 50 dp at the screen's 440 dpi
    h.levelEvents.InvokeOnLevelStarted();
    EXPECT_EQ(h.log.Count("Creating banner view"), 1);
    EXPECT_EQ(h.log.Count("Loading banner ad."), 2);
}

TEST(AdManager, LoadFailuresAreErrorLinesWithTheErrorsText) {
    ServicesHarness h;
    SimulatedAdConfig config;
    config.rewarded = RewardedBehaviour::NoFill;
    config.interstitial = InterstitialBehaviour::NoFill;
    h.Network().SetConfig(config);
    AdManager* ads = h.MakeAdManager([](AdManager& m) { m.interstitialAdInterval = 0; });
    h.RunTo(1);
    h.levelEvents.InvokeOnLevelStarted();
    h.RunTo(31);
    const std::string noFill = "Code: 3, Domain: SimulatedAdNetwork, Message: No fill.";
    EXPECT_TRUE(h.log.HasError("interstitial ad failed to load an ad with error : " + noFill));
    EXPECT_TRUE(h.log.HasError("Rewarded ad failed to load an ad with error : " + noFill));
    // Nothing is held after the failed load, so this refusal also starts the second load; the
    // level start asked for the first.
    EXPECT_FALSE(ads->CanShowInter());
    // Shown without CanShowInter's yes: a failure to open for the caller, and a new load.
    ads->ShowInterstitialAd(h.Noting("complete"), h.Noting("fail"));
    h.RunTo(40);
    EXPECT_EQ(h.journal.Joined(), "fail@32");
    EXPECT_EQ(h.log.Count("Loading the interstitial ad."), 3);
}

TEST(AdManager, SettingsFileGivesTheUnitsAndBadKeysFallBackOneByOne) {
    TempDir dir;
    const auto file = dir.path / "AdSettings.json";
    std::ofstream(file)
        << R"({"bannerId":"unit-banner","interstitialId":"unit-inter","rewardedId":5,
                              "debugGeography":"mars","tagForUnderAgeOfConsent":true})";
    ServicesHarness h;
    // The settings file has to be set in this callback: the errors checked below are already
    // logged when MakeAdManager returns, before any frame has run.
    AdManager* ads = h.MakeAdManager([&](AdManager& m) {
        m.settingsFile = file;
        m.interstitialAdInterval = 0;
    });
    EXPECT_TRUE(h.log.HasError(
        file.string() + ": rewardedId: expected a string, found a number; the default is used"));
    EXPECT_TRUE(h.log.HasError(file.string() +
                               ": debugGeography: \"mars\" is not one of disabled, eea, "
                               "not_eea; the default is used"));
    h.RunTo(1);
    h.levelEvents.InvokeOnLevelStarted();
    h.RunTo(31);
    // The good key takes effect although its neighbours are bad: the interstitial uses the file's
    // unit, while the rewarded ad uses the default one.
    EXPECT_TRUE(h.log.Contains("Ad unit: unit-inter"));
    EXPECT_TRUE(h.log.Contains("Ad unit: " + AdSettings{}.rewardedId));
    ASSERT_TRUE(ads->CanShowInter());

    LogRecorder more;
    AdSettings fallback = AdSettings::Load(dir.path / "missing.json");
    EXPECT_TRUE(more.HasError((dir.path / "missing.json").string() +
                              ": can't be read: no such file; the default ad settings are used"));
    EXPECT_EQ(fallback.bannerId, AdSettings{}.bannerId);
    // Valid JSON, but an array at the top level, so no key can be read and every setting falls
    // back.
    AdSettings::Parse("[1,2]", "broken.json");
    EXPECT_TRUE(more.HasError("broken.json: not a JSON object; the default ad settings are used"));
    // The second key has a lowercase L where bannerId has a capital I, so it is reported as
    // unknown instead of being taken for the banner's unit.
    AdSettings::Parse(R"({"consentTestDeviceId":"short","bannerld":"typo"})", "keys.json");
    EXPECT_TRUE(
        more.HasError("keys.json: consentTestDeviceId: expected a string of 36 characters, found "
                      "one of 5; the default is used"));
    EXPECT_TRUE(
        more.HasError("keys.json: bannerld: unknown key (expected one of bannerId, interstitialId, "
                      "rewardedId, consentTestDeviceId, debugGeography, tagForUnderAgeOfConsent); "
                      "it is ignored"));

    // The shipped file reads cleanly.
    LogRecorder shipped;
    AdSettings::Load(std::string(THREADLOCK_SOURCE_DIR) + "/Assets/Settings/AdSettings.json");
    EXPECT_TRUE(shipped.Lines().empty());
}
