// The win screen's multiplier meter, read from snapshots as the player reads the screen: the
// one lit field, the field under the arrow and the rewarded button name the same multiplier at
// every moment of the sweep, and a press pays that multiplier.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

class MeterRun : public FaultRun, public ::testing::WithParamInterface<double> {};

TEST_P(MeterRun, TheLitFieldAndTheButtonShowWhatThePressPays) {
    const double press = GetParam();
    // The sweep starts once the meter has grown (8.58 s; a loop takes 3.5 s): a snapshot every
    // 1/20 s from 8 s to the press reads the sweep as it went.
    std::string script = WinLevel0(R"({"rewarded":"watch"})");
    int snapshots = 0;
    for (double t = 8.0; t < press - 1e-9; t += 0.05, ++snapshots)
        script += fmt::format(R"({{"t":{:.2f},"snapshot":true}})"
                              "\n",
                              t);
    script += fmt::format(R"({{"t":{:.2f},"snapshot":true}}
{{"t":{:.2f},"click":"LevelCompletedScreen.rewardedButton"}}
{{"t":{:.2f},"quit":true}}
)",
                          press, press, press + 8);
    const std::vector<json> lines = PlayScript(script);

    int shown = 0, seen = 0;
    std::vector<int> multipliers;
    for (const json& l : lines) {
        if (l["kind"] != "snapshot") continue;
        ++seen;
        SCOPED_TRACE(l["t"].get<double>());
        ASSERT_TRUE(l.contains("meter") && l["meter"].is_object()) << l.dump();
        const json& lit = l["meter"]["lit"];
        ASSERT_EQ(lit.size(), 1u) << l["meter"].dump();
        const std::string reads = lit[0]["reads"];               // "x3"
        const std::string button = l["texts"]["multiplierTxt"];  // "Get X3"
        ASSERT_EQ(button.substr(0, 5), "Get X");
        EXPECT_EQ(reads.substr(1), button.substr(5));
        // The player watches the arrow: the lit field is the one under it.
        if (!l["meter"]["arrow"].is_null()) {
            EXPECT_EQ(l["meter"]["arrow"], lit[0]["field"]);
        }
        shown = std::stoi(button.substr(5));
        if (multipliers.empty() || multipliers.back() != shown) multipliers.push_back(shown);
    }
    ASSERT_EQ(seen, snapshots + 1);
    // The arrow went at least from x2 out to x5 and on to x3 before the press.
    EXPECT_GE(multipliers.size(), 6u);

    const auto won = std::find_if(lines.begin(), lines.end(),
                                  [](const json& l) { return IsEvent(l, "OnLevelCompleted"); });
    const auto paid = std::find_if(lines.begin(), lines.end(),
                                   [](const json& l) { return IsEvent(l, "OnMoneyAdded"); });
    ASSERT_NE(won, lines.end());
    ASSERT_NE(paid, lines.end());
    EXPECT_EQ((*paid)["payload"].get<int64_t>(), 2 * (*won)["payload"].get<int64_t>() * shown);
}

// Presses on the way out (the arrow between stops 6 and 7), on the way back (between 4 and 3)
// and out again on the second loop (between 3 and 4).
INSTANTIATE_TEST_SUITE_P(Moments, MeterRun, ::testing::Values(10.2, 11.2, 12.9));

}  // namespace
}  // namespace faults
