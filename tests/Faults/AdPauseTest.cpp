// A full-screen advertisement pauses the game beneath it, as a phone pauses an app that loses
// the screen: the countdown bought around it loses no time, presses made on it never reach the
// board, and the trace reads run time in t and the game's clock in game_t.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

class AdPause : public FaultRun {};

TEST_F(AdPause, AnUndoAdvertisementCostsTheCountdownNothingAndTakesNoPresses) {
    // Level_001 (40 s): screws [4,2,2,2], [2,3,4,4], [3,4,3,3], []. A move 0 -> 3, then the
    // undo: its advertisement runs from 3.0 s to 8.0 s of run time; 1 -> 0 pressed on it would
    // be a legal move.
    WriteFile(data / "store.dat", StoreFormat::Encode({{"Level", int32_t{1}}}));
    const std::vector<json> lines = PlayScript(R"({"t":0,"ads":{"watch_seconds":5}}
{"t":1.5,"tap":{"x":540,"y":960}}
{"t":2.0,"tap":{"screw":0}}
{"t":2.2,"tap":{"screw":3}}
{"t":3.0,"click":"RollbackPowerUp.rollbackButton"}
{"t":5.0,"tap":{"screw":1}}
{"t":5.2,"tap":{"screw":0}}
{"t":7.9,"snapshot":true}
{"t":9.0,"snapshot":true}
{"t":9.5,"quit":true}
)");

    const json* under = SnapshotAt(lines, 7.9);
    const json* after = SnapshotAt(lines, 9.0);
    ASSERT_TRUE(under && after);
    // The countdown started shortly after the 1.5 s press; at 3.0 s it showed 00:39, and it
    // stood there while the advertisement played.
    EXPECT_EQ((*under)["timer"]["text"], "00:39");
    EXPECT_NEAR((*under)["game_t"].get<double>(), 3.0, 0.02);
    EXPECT_EQ((*after)["timer"]["text"], "00:38");
    EXPECT_NEAR((*after)["game_t"].get<double>(), 4.0, 0.02);
    // Nothing lifted, no move but the first, which the undo took back.
    EXPECT_EQ((*under)["selected"], nullptr);
    EXPECT_EQ(CountEvents(lines, "OnNutsTransferred"), 1);
    EXPECT_EQ(CountEvents(lines, "OnRollbackPowerUp"), 1);
    EXPECT_EQ((*after)["board"][0]["nuts"], json::parse("[4,2,2,2]"));
    EXPECT_EQ((*after)["board"][3]["nuts"], json::parse("[]"));
}

}  // namespace
}  // namespace faults
