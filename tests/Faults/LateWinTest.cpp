// The winning move is made just before the countdown ends: the time runs out while its last
// nut is still landing, and the completion comes a moment later. The level is won, and
// nothing the time-up pop-up offered can fail it or bring the countdown back.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

// Level_001 (40 s): screws [4,2,2,2], [2,3,4,4], [3,4,3,3], [], one spare. Two screws done by
// 9 s; the last move (2 -> 3) leaves at 41.2 s, the countdown ends at 41.83 s and the move
// completes screw 3, and with it the level, at about 42.15 s.
constexpr const char* LastMoveLate = R"({"t":0,"ads":{"watch_seconds":5}}
{"t":1.5,"tap":{"x":540,"y":960}}
{"t":2.0,"tap":{"screw":2}}
{"t":2.2,"tap":{"screw":3}}
{"t":3.0,"tap":{"screw":1}}
{"t":3.2,"tap":{"screw":2}}
{"t":4.5,"tap":{"screw":1}}
{"t":4.7,"tap":{"screw":3}}
{"t":6.0,"tap":{"screw":0}}
{"t":6.2,"tap":{"screw":1}}
{"t":7.5,"tap":{"screw":2}}
{"t":7.7,"tap":{"screw":0}}
{"t":40.7,"tap":{"screw":2}}
{"t":41.2,"tap":{"screw":3}}
)";

const json* LastSnapshot(const std::vector<json>& lines) {
    const json* last = nullptr;
    for (const json& l : lines)
        if (l["kind"] == "snapshot") last = &l;
    return last;
}

class LateWin : public FaultRun, public ::testing::WithParamInterface<const char*> {};

// Each of the pop-up's buttons, pressed where it stood once the win had come.
TEST_P(LateWin, TheTimeUpPopUpClosesAndCannotFailOrExtendAWonLevel) {
    WriteFile(data / "store.dat", StoreFormat::Encode({{"Level", int32_t{1}}}));
    const std::vector<json> lines =
        PlayScript(std::string(LastMoveLate) + fmt::format(R"({{"t":43.3,"click":"{}"}}
{{"t":51,"snapshot":true}}
{{"t":51.5,"quit":true}}
)",
                                                           GetParam()));

    // The race the script sets up: the time ran out first, then the win.
    auto at = [&](std::string_view event) {
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const json& l) { return IsEvent(l, event); });
        return it == lines.end() ? -1 : it - lines.begin();
    };
    ASSERT_GE(at("OnLevelDurationEnded"), 0);
    ASSERT_GT(at("OnLevelCompleted"), at("OnLevelDurationEnded"));

    EXPECT_EQ(CountEvents(lines, "OnLevelFailed"), 0);
    EXPECT_EQ(CountEvents(lines, "OnLevelDurationIncreased"), 0);
    for (const json& l : lines)
        EXPECT_FALSE(l["kind"] == "analytics" && l["type"] == "progression" &&
                     l["status"] == "fail")
            << l.dump();
    const json* end = LastSnapshot(lines);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ((*end)["ui"]["TimerPopUp"]["scale"], 0);
    EXPECT_EQ((*end)["ui"]["LevelFailScreenController"]["scale"], 0);
    EXPECT_EQ((*end)["ui"]["LevelCompletedScreen"]["scale"], 1);
    EXPECT_EQ((*end)["timer"]["shown"], false);
}

INSTANTIATE_TEST_SUITE_P(PopUpButtons, LateWin,
                         ::testing::Values("TimerPopUp.noThxButton", "TimerPopUp.rewardButton"),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("NoThanks")
                                                    : std::string("MoreTime");
                         });

}  // namespace
}  // namespace faults
