/*
 * Draws from seeded generators and checks that results repeat for a seed and stay within their
 * bounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "Platform/Core/Random.h"

TEST(Random, SameSeedSameDrawsAndDifferentSeedDifferent) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.NextInt(0, 1000);
        EXPECT_EQ(x, b.NextInt(0, 1000));
        // Two seeds may agree on single draws, so one difference in 100 is enough.
        differs |= x != c.NextInt(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeExcludesUpperBound) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.NextInt(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    // The four values are 3, 4, 5 and 6; each must turn up, so both ends are reachable.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(r.NextInt(5, 5), 5);  // an empty range gives its lower bound
    EXPECT_EQ(r.NextInt(5, 2), 5);
}

TEST(Random, FloatRangeIncludesBothBounds) {
    Random r(9);
    for (int i = 0; i < 2000; ++i) {
        float v = r.NextFloat(0.5f, 1.5f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LE(v, 1.5f);
    }
    EXPECT_EQ(r.NextFloat(2.0f, 2.0f), 2.0f);
}
