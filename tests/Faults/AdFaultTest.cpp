// Every outcome of the simulated ad network on the win screen of level 0: the rewarded button
// (falling back to the standard one when its advertisement does not play) and the standard
// button past the interstitial interval. Whatever the network does, the game reaches the next
// level, the ad and log lines say what happened, and the store holds what the events added.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

struct AdCase {
    const char* name;
    const char* ads;     // the script's "ads" value
    const char* format;  // the format the win screen asks for
    // The format's ad lines from the press on, in order (those that follow are not checked).
    std::vector<std::string> what;
    const char* logLine;  // start of the log line that says what happened
    bool logIsError;
    const char* flow;  // the event that moves on to the next level
    bool multiplied;   // the rewarded payout (2 x reward x the meter's 2..5) rather than the plain
                       // reward
};

// The rewarded button once it is there; the standard one (before the interstitial interval
// has passed) for when the advertisement did not play.
constexpr const char* RewardedPath = R"({"t":9.5,"click":"LevelCompletedScreen.rewardedButton"}
{"t":20,"click":"LevelCompletedScreen.standardButton"}
{"t":30,"quit":true}
)";
// The standard button once 30 s have passed since the ad service started: an interstitial first.
constexpr const char* StandardPath = R"({"t":31,"click":"LevelCompletedScreen.standardButton"}
{"t":45,"quit":true}
)";

const AdCase AdCases[] = {
    {"RewardedWatched",
     R"({"rewarded":"watch"})",
     "rewarded",
     {"show", "reward", "closed", "load"},
     "Rewarded ad rewarded the user. Type: ",
     false,
     "OnRewardedNextLevelButtonClicked",
     true},
    {"RewardedClosedEarly",
     R"({"rewarded":"close_early"})",
     "rewarded",
     {"show", "closed", "load"},
     "Rewarded Ad full screen content closed.",
     false,
     "OnRewardedNextLevelButtonClicked",
     true},
    {"RewardedFailsToOpen",
     R"({"rewarded":"fail_open"})",
     "rewarded",
     {"show", "failed_to_open", "load"},
     "Rewarded ad failed to open full screen content with error : ",
     true,
     "OnNextLevelButtonClicked",
     false},
    {"RewardedNoFill",
     R"({"rewarded":"no_fill"})",
     "rewarded",
     {"load", "load_failed"},
     "Rewarded ad failed to load an ad with error : ",
     true,
     "OnNextLevelButtonClicked",
     false},
    {"InterstitialClosed",
     R"({"interstitial":"close"})",
     "interstitial",
     {"show", "closed", "load"},
     "Interstitial Ad full screen content closed.",
     false,
     "OnNextLevelButtonClicked",
     false},
    {"InterstitialFailsToOpen",
     R"({"interstitial":"fail_open"})",
     "interstitial",
     {"show", "failed_to_open", "load"},
     "Interstitial ad failed to open full screen content with error : ",
     true,
     "OnNextLevelButtonClicked",
     false},
    {"InterstitialNoFill",
     R"({"interstitial":"no_fill"})",
     "interstitial",
     {"load", "load_failed"},
     "interstitial ad failed to load an ad with error : ",
     true,
     "OnNextLevelButtonClicked",
     false},
};

// Test names and failure messages show the case by its name.
void PrintTo(const AdCase& c, std::ostream* os) {
    *os << c.name;
}

class AdFault : public FaultRun, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdFault, WinScreenGoesOnToTheNextLevelAndTheStoreHoldsWhatTheEventsAdded) {
    const AdCase& c = GetParam();
    const bool rewarded = std::string_view(c.format) == "rewarded";
    const fs::path trace = dir / "trace.jsonl";
    const Result r =
        Run({"--data-dir", data.string(), "--script",
             WriteScript(WinLevel0(c.ads) + (rewarded ? RewardedPath : StandardPath)).string(),
             "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> lines = ReadTrace(trace);

    EXPECT_EQ(LevelsShown(lines), (std::vector<std::string>{"Level_000", "Level_001"}));

    // From the win to the next level's board: what the network did, and what the log says.
    auto won = std::find_if(lines.begin(), lines.end(),
                            [](const json& l) { return IsEvent(l, "OnLevelCompleted"); });
    ASSERT_NE(won, lines.end());
    const int64_t reward = (*won)["payload"];
    std::vector<std::string> what;
    bool logged = false;
    for (auto l = won; l != lines.end() && !IsEvent(*l, "OnLevelDataSelected"); ++l) {
        if ((*l)["kind"] == "ad" && (*l)["format"] == c.format) what.push_back((*l)["what"]);
        if ((*l)["kind"] == "log" && (*l)["level"] == (c.logIsError ? "error" : "info") &&
            (*l)["text"].get<std::string>().rfind(c.logLine, 0) == 0)
            logged = true;
    }
    what.resize(std::min(what.size(), c.what.size()));
    EXPECT_EQ(what, c.what);
    EXPECT_TRUE(logged) << c.logLine;
    if (rewarded) {
        EXPECT_EQ(CountEvents(lines, "OnRewardedAdShowed"),
                  std::string_view(c.name) == "RewardedWatched" ? 1 : 0);
        EXPECT_EQ(CountEvents(lines, "OnRewardedAdNotReady") > 0,
                  std::string_view(c.name) == "RewardedNoFill");
    }

    // One payout, on the path the network left open, and the next level asked for once.
    EXPECT_EQ(CountEvents(lines, c.flow), 1);
    ASSERT_EQ(CountEvents(lines, "OnMoneyAdded"), 1);
    const Added added = AddedByEvents(lines);
    EXPECT_EQ(added.levels, 1);
    if (c.multiplied) {
        EXPECT_EQ(added.money % (2 * reward), 0) << added.money << " for a reward of " << reward;
        EXPECT_GE(added.money / (2 * reward), 2);
        EXPECT_LE(added.money / (2 * reward), 5);
    } else {
        EXPECT_EQ(added.money, reward);
    }

    std::string why;
    const auto stored = DecodeStore(data / "store.dat", &why);
    ASSERT_TRUE(stored) << why;
    EXPECT_EQ(StoredLevel(*stored), 1);
    EXPECT_EQ(StoredMoney(*stored), static_cast<float>(added.money));
}

INSTANTIATE_TEST_SUITE_P(EveryOutcome, AdFault, ::testing::ValuesIn(AdCases),
                         [](const ::testing::TestParamInfo<AdCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace faults
