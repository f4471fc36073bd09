// Where the extra screw goes on boards of one, two and three rows, as the generator lays them
// out and as a level designer might by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Levels/LevelGenerator.h"
#include "Scripts/Screw/BoardLayout.h"

namespace {
std::vector<Vector3> Xs(std::vector<float> xs, float z) {
    std::vector<Vector3> out;
    for (float x : xs) out.push_back({x, 0, z});
    return out;
}
std::vector<Vector3> Join(std::vector<Vector3> a, const std::vector<Vector3>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

TEST(BoardLayout, TheExtraScrewJoinsTheShortestRowWhichStaysCentred) {
    const struct {
        std::string what;
        std::vector<Vector3> before, after;
        Vector3 added;
    } cases[] = {
        {"one row of three", Xs({-1, 0, 1}, 0), Xs({-1.5f, -0.5f, 0.5f}, 0), {1.5f, 0, 0}},
        // The generator's seven (four behind three) becomes its eight: two rows of four.
        {"four behind three",
         Join(Xs({-1.5f, -0.5f, 0.5f, 1.5f}, 1), Xs({-1, 0, 1}, -1)),
         Join(Xs({-1.5f, -0.5f, 0.5f, 1.5f}, 1), Xs({-1.5f, -0.5f, 0.5f}, -1)),
         {1.5f, 0, -1}},
        // Rows of equal length: the one furthest back, where the generator puts an extra.
        {"four behind four",
         Join(Xs({-1.5f, -0.5f, 0.5f, 1.5f}, -1), Xs({-1.5f, -0.5f, 0.5f, 1.5f}, 1)),
         Join(Xs({-1.5f, -0.5f, 0.5f, 1.5f}, -1), Xs({-2, -1, 0, 1}, 1)),
         {2, 0, 1}},
        {"three rows, the middle one short",
         Join(Join(Xs({-1.5f, -0.5f, 0.5f, 1.5f}, 2), Xs({-1, 0, 1}, 0)),
              Xs({-1.5f, -0.5f, 0.5f, 1.5f}, -2)),
         Join(Join(Xs({-1.5f, -0.5f, 0.5f, 1.5f}, 2), Xs({-1.5f, -0.5f, 0.5f}, 0)),
              Xs({-1.5f, -0.5f, 0.5f, 1.5f}, -2)),
         {1.5f, 0, 0}},
        // A full row takes no more: a row of its own, in front, in the middle.
        {"one full row", Xs({-2, -1, 0, 1, 2}, 0), Xs({-2, -1, 0, 1, 2}, 0), {0, 0, -2}},
        {"two full rows, 1.6 apart",
         Join(Xs({-2, -1, 0, 1, 2}, 0.8f), Xs({-2, -1, 0, 1, 2}, -0.8f)),
         Join(Xs({-2, -1, 0, 1, 2}, 0.8f), Xs({-2, -1, 0, 1, 2}, -0.8f)),
         {0, 0, -2.4f}},
        // Rows given in any order, slightly uneven depths, wider steps: still one row, its step.
        {"a hand-made row",
         {{1.6f, 0, 0.1f}, {-1.6f, 0, -0.1f}, {0, 0, 0}},
         {{0.8f, 0, 0.1f}, {-2.4f, 0, -0.1f}, {-0.8f, 0, 0}},
         {2.4f, 0, 0}},
        // A row of one beside a row of two takes the other row's step.
        {"one in front of two",
         Join(Xs({-0.5f, 0.5f}, 1), Xs({0}, -1)),
         Join(Xs({-0.5f, 0.5f}, 1), Xs({-0.5f}, -1)),
         {0.5f, 0, -1}},
        {"a single screw", Xs({0}, 0), Xs({-0.5f}, 0), {0.5f, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardLayout::Grown grown = BoardLayout::WithOneMore(c.before);
        ASSERT_EQ(grown.positions.size(), c.after.size());
        for (size_t i = 0; i < c.after.size(); ++i)
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(grown.positions[i][a], c.after[i][a], 1e-5f) << i;
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(grown.added[a], c.added[a], 1e-5f);
    }
}

// On every board the generator lays out, the new screw and the screws that made room for it
// stand clear of one another (a step apart at least).
TEST(BoardLayout, OnTheGeneratorsBoardsTheNewScrewStandsClear) {
    for (int screws = 2; screws <= 15; ++screws) {
        SCOPED_TRACE(screws);
        const BoardLayout::Grown grown = BoardLayout::WithOneMore(LevelGenerator::Layout(screws));
        for (const Vector3& p : grown.positions) EXPECT_GE(glm::distance(p, grown.added), 0.999f);
        for (size_t i = 0; i < grown.positions.size(); ++i)
            for (size_t j = i + 1; j < grown.positions.size(); ++j)
                EXPECT_GE(glm::distance(grown.positions[i], grown.positions[j]), 0.999f);
    }
}
