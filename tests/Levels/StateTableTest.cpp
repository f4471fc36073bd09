// The solver's seen-state table: indices, keys and the caller's bits survive growth, and the
// record blocks hand back what was stored past the first block and across large ones.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "Levels/StateTable.h"

namespace {

TEST(StateTable, KeepsEveryStateThroughGrowthAndReuse) {
    // 300,000 keys span the small block and several large ones, and the table grows many
    // times. Keys of 20 bytes (the last word's upper half always zero) are stored in 20
    // bytes, which puts most of them across word boundaries.
    for (int keyBytes : {0, 20}) {
        StateTable table(3, keyBytes);
        std::mt19937_64 random(keyBytes + 1);
        std::vector<std::array<uint64_t, 3>> keys(300'000);
        for (size_t i = 0; i < keys.size(); ++i) {
            keys[i] = {random(), random(), keyBytes ? i & 0xffffffffu : i << 40};
            const StateTable::Entry e =
                table.FindOrInsert<3>(keys[i].data(), table.HashOf<3>(keys[i].data()));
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
            std::array<uint64_t, 3> stored{};
            table.CopyKey(static_cast<uint32_t>(i), stored.data());
            ASSERT_EQ(stored, keys[i]);
        }
        // A key differing in one word only is a new state.
        std::array<uint64_t, 3> other = keys[5];
        other[2] ^= 1;
        EXPECT_TRUE(table.FindOrInsert(other.data()).fresh);
    }
}

TEST(StateTable, ComparesKeysToTheirLastByteAndNoFurther) {
    // Key lengths the solver stores: 3 screws (6 bytes, under a word), 10 (20), 13 (26), 14 (28)
    // and 16 (32). Keys that differ in any one byte differ; bytes past the length never count.
    for (int bytes : {6, 20, 26, 28, 32}) {
        for (int at = 0; at < bytes + 4; ++at) {
            std::array<unsigned char, 40> a{}, b{};
            a.fill(0x5a);
            b.fill(0x5a);
            b[static_cast<size_t>(at)] ^= 0x10;
            EXPECT_EQ(SameBytes(a.data(), b.data(), bytes), at >= bytes)
                << bytes << " bytes, byte " << at << " differs";
        }
    }
}

}  // namespace
