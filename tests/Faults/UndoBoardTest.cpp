// An undo is chosen at its press and carried out when its advertisement closes. Presses made
// on the advertisement meanwhile would move on the nuts the undo means to take back, and the
// undo would then put a nut in two stacks; whatever is pressed, the board keeps every nut once.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

TEST_F(FaultRun, PressesUnderAnUndoAdvertisementLeaveEveryNutInOneStack) {
    // Level_001: screws [4,2,2,2], [2,3,4,4], [3,4,3,3], [], 12 nuts. 2 -> 3 moves two nuts,
    // then 1 -> 2 is the move to undo; on the advertisement, 1 -> 3 and 0 -> 1 would take the
    // screw its nuts go back to and fill it with others.
    WriteFile(data / "store.dat", StoreFormat::Encode({{"Level", int32_t{1}}}));
    const std::vector<json> lines = PlayScript(R"({"t":0,"ads":{"watch_seconds":5}}
{"t":1.5,"tap":{"x":540,"y":960}}
{"t":2.0,"tap":{"screw":2}}
{"t":2.2,"tap":{"screw":3}}
{"t":3.5,"tap":{"screw":1}}
{"t":3.7,"tap":{"screw":2}}
{"t":5.0,"click":"RollbackPowerUp.rollbackButton"}
{"t":5.5,"tap":{"screw":1}}
{"t":5.7,"tap":{"screw":3}}
{"t":7.0,"tap":{"screw":0}}
{"t":7.2,"tap":{"screw":1}}
{"t":14.0,"snapshot":true}
{"t":14.5,"quit":true}
)");
    ASSERT_EQ(CountEvents(lines, "OnRollbackPowerUp"), 1);
    const json* snapshot = nullptr;
    for (const json& l : lines)
        if (l["kind"] == "snapshot") snapshot = &l;
    ASSERT_NE(snapshot, nullptr);

    std::map<int, int> colours;
    size_t entries = 0;
    for (const json& screw : (*snapshot)["board"]) {
        EXPECT_LE(screw["nuts"].size(), screw["capacity"].get<size_t>()) << screw.dump();
        entries += screw["nuts"].size();
        for (const json& nut : screw["nuts"]) ++colours[nut.get<int>()];
    }
    EXPECT_EQ(entries, 12u);
    EXPECT_EQ(colours, (std::map<int, int>{{2, 4}, {3, 4}, {4, 4}}));
    // The undo took back the move it was bought for.
    EXPECT_EQ((*snapshot)["board"][1]["nuts"], json::parse("[2,3,4,4]"));
    EXPECT_EQ((*snapshot)["board"][2]["nuts"], json::parse("[3,4]"));
}

}  // namespace
}  // namespace faults
