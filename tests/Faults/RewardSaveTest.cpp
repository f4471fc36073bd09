// The next-level press stores the new level and the reward together: at the end of every
// frame from the press on (each frame's end is a snapshot the store may write, and a kill
// leaves the last one written), a store that holds the new level holds the whole reward too.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

class RewardSave : public FaultRun {};

TEST_F(RewardSave, EveryFrameEndThatHoldsTheNextLevelHoldsItsReward) {
    // The standard button once it is there; the quit lands while the coins still fly.
    const std::vector<json> lines =
        PlayScript(WinLevel0(R"({"rewarded":"watch"})") +
                   R"({"t":10.5,"click":"LevelCompletedScreen.standardButton"}
{"t":11.0,"quit":true}
)");
    const Added added = AddedByEvents(lines);
    ASSERT_EQ(added.levels, 1);
    ASSERT_GT(added.money, 0);

    int32_t level = 0;
    double money = 0;
    int64_t frame = -1;
    int frameEnds = 0;
    auto check = [&] {
        if (level != 1) return;
        ++frameEnds;
        EXPECT_EQ(money, static_cast<double>(added.money)) << "at the end of frame " << frame;
    };
    for (const json& l : lines) {
        if (l["frame"].get<int64_t>() != frame) {
            check();
            frame = l["frame"];
        }
        if (l["kind"] != "store") continue;
        if (l["key"] == "Level") level = l["value"];
        if (l["key"] == "Money") money = l["value"];
    }
    check();
    EXPECT_GT(frameEnds, 0);

    // What the program left on disk, quit mid-flight.
    std::string why;
    const auto stored = DecodeStore(data / "store.dat", &why);
    ASSERT_TRUE(stored) << why;
    EXPECT_EQ(StoredLevel(*stored), 1);
    EXPECT_EQ(StoredMoney(*stored), static_cast<float>(added.money));
}

}  // namespace
}  // namespace faults
