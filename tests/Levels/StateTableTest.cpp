// The solver's seen-state table: indices, keys and the caller's bits survive growth, and the
// record blocks hand back what was stored past the first block and across large ones.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "Levels/StateTable.h"

namespace {

TEST(StateTable, KeepsEveryStateThroughGrowthAndReuse) {
    // Three searches on one thread: the second and third get the first one's memory back
    // from the pool, which must come zeroed. The expected count makes the table jump
    // sizes, and 300,000 three-word keys span the small block and several large ones.
    for (uint64_t expected : {uint64_t{0}, uint64_t{300'000}, uint64_t{300'000}}) {
        StateTable table(3, expected);
        std::mt19937_64 random(expected + 1);
        std::vector<std::array<uint64_t, 3>> keys(300'000);
        for (size_t i = 0; i < keys.size(); ++i) {
            keys[i] = {random(), random(), i};
            const StateTable::Entry e = table.FindOrInsert<3>(keys[i].data(), table.HashOf<3>(keys[i].data()));
            ASSERT_TRUE(e.fresh);
            ASSERT_EQ(e.index, i);
            ASSERT_EQ(StateTable::Aux(e.slot), 0);
            StateTable::SetAux(e.slot, static_cast<uint16_t>(i * 7 + 1));
        }
        ASSERT_EQ(table.Size(), keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            const StateTable::Entry e = table.FindOrInsert(keys[i].data());
            ASSERT_FALSE(e.fresh);
            ASSERT_EQ(e.index, i);
            ASSERT_EQ(StateTable::Aux(e.slot), static_cast<uint16_t>(i * 7 + 1));
            const uint64_t* stored = table.Key(static_cast<uint32_t>(i));
            ASSERT_TRUE(stored[0] == keys[i][0] && stored[1] == keys[i][1] && stored[2] == keys[i][2]);
        }
        // A key differing in one word only is a new state.
        std::array<uint64_t, 3> other = keys[5];
        other[2] ^= 1;
        EXPECT_TRUE(table.FindOrInsert(other.data()).fresh);
    }
}

}  // namespace
