// The winning move is made just before the countdown ends: the time runs out while its last
// nut is still landing, and the completion comes a moment later. The level is won, and
// nothing the time-up pop-up offered can fail it or bring the countdown back.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

// Level_001 (50 s): screws [3,1,1,0], [3,0,0,0], [1,3,1,3], [], one spare. Two screws done by
// 11 s; the last move (0 -> 1) leaves at 51.2 s, the countdown ends at 51.83 s and the move
// completes screw 1, and with it the level, at about 52.15 s.
constexpr const char* LastMoveLate = R"({"t":0,"ads":{"watch_seconds":5}}
{"t":1.5,"tap":{"x":540,"y":960}}
{"t":2.0,"tap":{"screw":0}}
{"t":2.2,"tap":{"screw":3}}
{"t":3.0,"tap":{"screw":1}}
{"t":3.2,"tap":{"screw":3}}
{"t":5.0,"tap":{"screw":2}}
{"t":5.2,"tap":{"screw":1}}
{"t":6.5,"tap":{"screw":2}}
{"t":6.7,"tap":{"screw":0}}
{"t":8.0,"tap":{"screw":2}}
{"t":8.2,"tap":{"screw":1}}
{"t":9.5,"tap":{"screw":0}}
{"t":9.7,"tap":{"screw":2}}
{"t":50.7,"tap":{"screw":0}}
{"t":51.2,"tap":{"screw":1}}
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
        PlayScript(std::string(LastMoveLate) + fmt::format(R"({{"t":53.3,"click":"{}"}}
{{"t":61,"snapshot":true}}
{{"t":61.5,"quit":true}}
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
