// A rewarded button turned off because its advertisement did not play comes back once the
// reload has brought one: on the time-up pop-up (after a failed show, a second quick press
// finds none loaded) and on both end screens (a failed show). The second advertisement then
// plays and grants what the button offers.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

// Level_001 started at 1.5 s and left alone: its countdown runs out at 51.83 s.
constexpr const char* TimeUpOnLevel1 = R"({"t":0,"ads":{"rewarded":"fail_open"}}
{"t":1.5,"tap":{"x":540,"y":960}}
)";

struct RetryCase {
    const char* name;
    int storedLevel;
    std::string script;  // up to the screen with the rewarded button, the advertisement failing
    std::string button;
    double press;         // the press whose advertisement fails to open
    double secondPress;   // a quick second press, finding none loaded; 0 for none
    const char* granted;  // the event the button's advertisement leads to
};

const RetryCase RetryCases[] = {
    {"TimeUpPopUp", 1, TimeUpOnLevel1, "TimerPopUp.rewardButton", 52.5, 52.6,
     "OnLevelDurationIncreased"},
    {"LoseScreen", 1, std::string(TimeUpOnLevel1) + R"({"t":53.3,"click":"TimerPopUp.noThxButton"}
)",
     "LevelFailScreenController.rewardedButton", 55.5, 0, "OnRewardedRestartLevelButtonClicked"},
    {"WinScreen", 0, WinLevel0(R"({"rewarded":"fail_open"})"),
     "LevelCompletedScreen.rewardedButton", 9.5, 0, "OnRewardedNextLevelButtonClicked"},
};

void PrintTo(const RetryCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardedRetry : public FaultRun, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RewardedRetry, TheButtonComesBackOnceAnAdvertisementHasLoaded) {
    const RetryCase& c = GetParam();
    const double off = (c.secondPress > 0 ? c.secondPress : c.press) + 0.05;
    std::string script = c.script + fmt::format(R"({{"t":{0:.2f},"click":"{1}"}}
)",
                                                c.press, c.button);
    if (c.secondPress > 0)
        script += fmt::format(R"({{"t":{0:.2f},"click":"{1}"}}
)",
                              c.secondPress, c.button);
    // The snapshot just after the failure, then the network plays again and the reload answers
    // 0.5 s later.
    script += fmt::format(R"({{"t":{0:.2f},"snapshot":true}}
{{"t":{1:.2f},"ads":{{"rewarded":"watch"}}}}
{{"t":{2:.2f},"snapshot":true}}
{{"t":{2:.2f},"click":"{3}"}}
{{"t":{4:.2f},"quit":true}}
)",
                          off, off + 0.05, off + 1.0, c.button, off + 9.0);
    if (c.storedLevel > 0)
        WriteFile(data / "store.dat", StoreFormat::Encode({{"Level", int32_t{c.storedLevel}}}));
    const std::vector<json> lines = PlayScript(script);

    std::vector<const json*> snapshots;
    int failed = 0;
    for (const json& l : lines) {
        if (l["kind"] == "snapshot") snapshots.push_back(&l);
        failed += l["kind"] == "ad" && l["format"] == "rewarded" && l["what"] == "failed_to_open";
    }
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(failed, 1);
    if (c.secondPress > 0) {
        EXPECT_EQ(CountEvents(lines, "OnRewardedAdNotReady"), 1);
    }
    auto usable = [&](const json* s) {
        const json& b = (*s)["ui"][c.button];
        return b["enabled"] == true && b["interactable"] == true;
    };
    EXPECT_FALSE(usable(snapshots[0]));
    EXPECT_TRUE(usable(snapshots[1]));
    EXPECT_EQ(CountEvents(lines, c.granted), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, RewardedRetry, ::testing::ValuesIn(RetryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faults
