// The generator and the analysis behind its difficulty score.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <tuple>

#include "Levels/LevelAnalysis.h"
#include "Levels/LevelGenerator.h"
#include "Scripts/Data/Level System/LevelRecordBoard.h"
#include "Scripts/Data/Level System/LevelValidator.h"
#include "tests/Levels/Boards.h"
#include "tests/Levels/ReferenceSearch.h"

using boards::Make;

TEST(LevelGenerator, GeneratedLevelsValidateAndFitTheScreen) {
    // The values are screws, colours, capacity, spares and, where given, spread.
    const LevelSize sizes[] = {{3, 2, 4, 1}, {6, 4, 3, 1}, {8, 6, 4, 1, true},
                               {9, 6, 4, 2}, {7, 5, 5, 1}, {12, 6, 4, 2}};
    LevelGenerator generator(99);
    generator.candidates = 3;
    uint64_t slot = 0;
    for (const LevelSize& size : sizes) {
        std::string error;
        auto made = generator.Generate(size, 0.5, slot++, &error);
        ASSERT_TRUE(made) << error;
        const LevelDataSo level = LevelRecordBoard::ToRecord(*made);
        LevelReport report = LevelValidator::Check(level, "generated");
        EXPECT_TRUE(report.Ok()) << (report.failures.empty() ? "" : report.failures[0]);
        // The message is evaluated only when the check fails, and then there is at least one
        // warning to read.
        EXPECT_TRUE(report.warnings.empty()) << report.warnings[0];
        EXPECT_EQ(made->solution.status, SolveStatus::Winnable);
        // Spare screws start empty and the others full: 6 screws with 1 spare and capacity 3 hold
        // 5 * 3 = 15 nuts.
        EXPECT_EQ(level.total, size.colors > 0 ? (size.screws - size.spares) * size.capacity : 0);

        const auto& screws = level.screwControllerData.allScrewDataList;
        ASSERT_EQ(static_cast<int>(screws.size()), size.screws);
        // Rows are grouped by their exact z, which works because the screws of a row share the
        // same float.
        std::map<float, int> perRow;
        for (size_t i = 0; i < screws.size(); ++i) {
            const Vector3 p = screws[i].screwPosition;
            EXPECT_LE(std::abs(p.x), 2.2f);
            EXPECT_LE(std::abs(p.z), 3.0f);
            EXPECT_EQ(p.y, 0.0f);
            ++perRow[p.z];
            // Comparing with earlier screws only covers each pair once. Screws in the same row
            // must be at least 0.9 apart; five of them then need 3.6, which fits between x = -2.2
            // and 2.2.
            for (size_t j = 0; j < i; ++j) {
                const Vector3 q = screws[j].screwPosition;
                if (p.z == q.z) {
                    EXPECT_GE(std::abs(p.x - q.x), 0.9f);
                }
            }
        }
        for (auto [z, count] : perRow) EXPECT_LE(count, 5);
    }
}

TEST(LevelGenerator, TheSameSeedMakesTheSameLevelsAndNoneTwice) {
    // One generator makes the whole run, so boards it has already given out count against the
    // later slots. A new generator for each slot could not show that none comes twice.
    auto make = [](uint64_t seed) {
        LevelGenerator generator(seed);
        std::vector<std::string> keys;
        std::vector<LevelDataSo> levels;
        for (int i = 0; i < 12; ++i) {
            auto made = generator.Generate({3, 2, 4, 1}, 0.5, i);
            if (!made) break;  // the tiny size runs out of fresh boards
            keys.push_back(LevelGenerator::CanonicalKey(made->board));
            levels.push_back(LevelRecordBoard::ToRecord(*made));
        }
        return std::make_pair(keys, levels);
    };
    auto [keys, levels] = make(5);
    auto [keysAgain, levelsAgain] = make(5);
    EXPECT_EQ(levels, levelsAgain);
    // A run that stopped at once would pass the other checks with nothing to compare, so a few
    // boards are required.
    EXPECT_GE(keys.size(), 3u);
    // A set drops duplicates, so equal sizes mean that all the keys differ.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    EXPECT_NE(make(6).second, levels);
}

TEST(LevelGenerator, CanonicalKeyIgnoresColourNamesAndScrewOrderOnly) {
    auto board = [](std::vector<std::vector<int32_t>> stacks, int capacity, int spares) {
        ScrewControllerData b;
        b.emptyScrewCount = spares;
        for (auto& s : stacks) {
            SingleScrewData d;
            d.nutLevelList = s;
            d.maxCapacity = capacity;
            b.allScrewDataList.push_back(d);
        }
        return LevelRecordBoard::ToBoard(b);
    };
    const std::string key = LevelGenerator::CanonicalKey(board({{0, 1, 1, 2}, {2, 0}, {}}, 4, 1));
    // The same board with colours 0, 1, 2 renamed to 3, 5, 4 and the screws listed in reverse.
    EXPECT_EQ(LevelGenerator::CanonicalKey(board({{}, {4, 3}, {3, 5, 5, 4}}, 4, 1)), key);
    // The nuts of one screw are swapped. Their order within a stack is part of the puzzle, as are
    // the capacity and the spare count changed below.
    EXPECT_NE(LevelGenerator::CanonicalKey(board({{0, 1, 1, 2}, {0, 2}, {}}, 4, 1)), key);
    EXPECT_NE(LevelGenerator::CanonicalKey(board({{0, 1, 1, 2}, {2, 0}, {}}, 5, 1)), key);
    EXPECT_NE(LevelGenerator::CanonicalKey(board({{0, 1, 1, 2}, {2, 0}, {}}, 4, 2)), key);
}

TEST(LevelGenerator, ImpossibleSizesAreRefusedWithAReason) {
    LevelGenerator generator(1);
    std::string error;
    // One of the four screws is a spare, which leaves three to fill with four colours.
    EXPECT_FALSE(generator.Generate({4, 4, 4, 1}, 0.5, 0, &error));
    EXPECT_NE(error.find("4 colours need at least 4 screws"), std::string::npos) << error;
    EXPECT_FALSE(generator.Generate({3, 2, 16, 1}, 0.5, 0, &error));
    EXPECT_NE(error.find("capacity 16"), std::string::npos) << error;
}

TEST(LevelAnalysis, CountsWinsDeadEndsAndTraps) {
    // One move, and it wins.
    LevelAnalysis one = LevelAnalyzer::Analyze(Make({{{0, 1, 1, 1}, 4}, {{1, 1, 1}, 4}}, 1));
    EXPECT_TRUE(one.complete);
    // Screw 0 is full, so the one move is its top Red onto screw 1, which then holds four. The two
    // states are the start and the win.
    EXPECT_EQ(one.states, 2u);
    EXPECT_EQ(one.winStates, 1u);
    EXPECT_EQ(one.deadStates, 0u);
    EXPECT_EQ(one.shortestMoves, 1);
    EXPECT_EQ(one.startTraps, 0);

    // Two nuts cannot fill screws of 2 and 1: dead from the start, nothing to expand.
    LevelAnalysis dead = LevelAnalyzer::Analyze(Make({{{0, 1}, 2}, {{}, 1}}, 0));
    EXPECT_TRUE(dead.complete);
    // -1 stands for a board that has no win.
    EXPECT_EQ(dead.shortestMoves, -1);
    EXPECT_EQ(dead.states, 1u);
    EXPECT_EQ(dead.deadStates, 1u);
    EXPECT_DOUBLE_EQ(dead.deadEndDensity, 1.0);
    EXPECT_EQ(dead.score, 0.0);

    // Screw 2 has room for one Red. From screw 0 it wins next move (screw 1's Red then fills
    // screw 0); from screw 1 it completes screw 2 but strands the Blue: a trap.
    LevelAnalysis trap =
        LevelAnalyzer::Analyze(Make({{{1, 1, 1}, 3}, {{0, 1}, 2}, {{1, 1}, 3}}, 1));
    EXPECT_TRUE(trap.complete);
    EXPECT_EQ(trap.shortestMoves, 2);
    // Both moves go to screw 2, the only screw with room.
    EXPECT_EQ(trap.startMoves, 2);
    EXPECT_EQ(trap.startTraps, 1);
    EXPECT_EQ(trap.states, 4u);  // start, the trap, the good move, the win
    EXPECT_EQ(trap.deadStates, 1u);
    EXPECT_DOUBLE_EQ(trap.pathTrapDensity, 1.0 / 3.0);  // three moves on the way, one a trap
}

TEST(LevelAnalysis, AgreesWithAPlainSearchOnRandomBoards) {
    std::mt19937 random(77);
    auto any = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int withDeadEnds = 0, withLosingFirstMoves = 0;
    for (int round = 0; round < 120; ++round) {
        LevelBoard b;
        const int screws = any(3, 5);
        for (int i = 0; i < screws; ++i) {
            LevelBoardScrew s{i, any(2, 3), {}, false};
            for (int n = any(0, s.capacity); n > 0; --n) s.nuts.push_back(any(0, 2));
            b.screws.push_back(s);
        }
        b.spareCount = any(0, 2);
        const LevelAnalysis a = LevelAnalyzer::Analyze(b);
        ASSERT_TRUE(a.complete);
        const auto reachable = reference::Reachable(b);
        const std::optional<int> shortest = reference::ShortestWin(b);
        uint64_t wins = 0;
        bool anyDead = false;
        for (const auto& [state, winnable] : reachable) {
            anyDead |= !winnable;
            int completed = 0;
            for (const auto& s : state) completed += s[0] == 0;
            wins += completed >= b.CompletionTarget() && b.CompletionTarget() >= 1;
        }
        EXPECT_EQ(a.shortestMoves, shortest ? *shortest : -1) << b.Describe();
        EXPECT_EQ(a.winStates, wins) << b.Describe();
        EXPECT_EQ(a.deadStates > 0, anyDead) << b.Describe();
        EXPECT_LE(a.deadStates, reachable.size());
        EXPECT_GE(a.wrongMoveDensity, 0.0);
        EXPECT_LE(a.wrongMoveDensity, 1.0);
        withDeadEnds += anyDead;

        // Each first move judged by the plain search from the board it leaves.
        int moves = 0, losing = 0;
        for (size_t from = 0; from < b.screws.size(); ++from)
            for (size_t to = 0; to < b.screws.size(); ++to) {
                if (from == to || b.MovableCount(from, to) == 0) continue;
                ++moves;
                LevelBoard after = b;
                after.Apply(from, to);
                losing += !after.IsWon() && !reference::ShortestWin(after);
            }
        const OpeningMoves opening = LevelAnalyzer::JudgeOpening(b);
        EXPECT_EQ(opening.moves, moves) << b.Describe();
        EXPECT_EQ(static_cast<int>(opening.losing.size()), losing) << b.Describe();
        EXPECT_EQ(opening.undecided, 0);
        withLosingFirstMoves += losing > 0;
    }
    EXPECT_GT(withDeadEnds, 10);
    EXPECT_GT(withLosingFirstMoves, 10);
}

TEST(LevelAnalysis, JudgesFirstMovesAsTapsChooseThem) {
    // The trap board above: one first move keeps the win, the other strands the Blue.
    const OpeningMoves trap =
        LevelAnalyzer::JudgeOpening(Make({{{1, 1, 1}, 3}, {{0, 1}, 2}, {{1, 1}, 3}}, 1));
    EXPECT_EQ(trap.moves, 2);
    EXPECT_EQ(trap.losing, (std::vector<LevelMove>{{1, 2, 1}}));
    EXPECT_DOUBLE_EQ(trap.LosingShare(), 0.5);
    EXPECT_FALSE(trap.Forgiving());

    // A first move that wins at once keeps the level; two empty spares are two taps.
    EXPECT_TRUE(
        LevelAnalyzer::JudgeOpening(Make({{{0, 1, 1, 1}, 4}, {{1, 1, 1}, 4}}, 1)).Forgiving());
    const OpeningMoves spares = LevelAnalyzer::JudgeOpening(
        Make({{{0, 1, 0, 1}, 4}, {{1, 0, 1, 0}, 4}, {{}, 4}, {{}, 4}}, 2));
    EXPECT_EQ(spares.moves, 4);
    EXPECT_TRUE(spares.losing.empty());

    // A search cut short proves nothing either way.
    const OpeningMoves cut = LevelAnalyzer::JudgeOpening(
        Make({{{0, 1, 2, 0}, 4}, {{1, 2, 0, 1}, 4}, {{2, 0, 1, 2}, 4}, {{}, 4}}, 1), 2);
    EXPECT_GT(cut.undecided, 0);
    EXPECT_EQ(cut.undecided, cut.moves);
    EXPECT_FALSE(cut.Forgiving());
}

TEST(LevelGenerator, AScoreToAimAtPicksTheNearestBoardDrawn) {
    // The same draws (seed and slot) aimed low and high: the low pick scores no more than
    // the high one, and each is the nearest of the boards drawn to its aim.
    const LevelSize size{8, 6, 4, 1};
    double scores[2] = {};
    for (int high = 0; high < 2; ++high) {
        // A new generator for each aim repeats the same draws, as one that had already given out a
        // board would not offer it again.
        LevelGenerator generator(5);
        generator.candidates = 6;
        // The aims lie at the ends of the scale or past them, so the nearest board is the lowest
        // scoring of the six for 0 and the highest scoring for 1000.
        generator.targetScore = high ? 1000.0 : 0.0;
        auto made = generator.Generate(size, 0.5, 0);
        ASSERT_TRUE(made);
        scores[high] = made->analysis.score;
    }
    // Without a target score the difficulty argument picks among the same six draws: 0.0 takes the
    // easiest and 1.0 the hardest.
    LevelGenerator widest(5);
    widest.candidates = 6;
    auto easiest = widest.Generate(size, 0.0, 0);
    LevelGenerator widest2(5);
    widest2.candidates = 6;
    auto hardest = widest2.Generate(size, 1.0, 0);
    ASSERT_TRUE(easiest && hardest);
    EXPECT_EQ(scores[0], easiest->analysis.score);
    EXPECT_EQ(scores[1], hardest->analysis.score);
    // Strictly less, so the six draws must not all score the same.
    EXPECT_LT(scores[0], scores[1]);
}

TEST(LevelGenerator, AForgivingLevelKeepsAWinAfterEveryFirstMove) {
    // Eight full screws and one spare: most such boards have a first move that loses.
    const LevelSize tight{8, 6, 4, 1};
    LevelGenerator plain(3);
    plain.candidates = 2;
    auto unforgiving = plain.Generate(tight, 0.5, 0);
    ASSERT_TRUE(unforgiving);
    EXPECT_FALSE(unforgiving->opening.Forgiving());

    LevelGenerator generator(3);
    generator.candidates = 2;
    generator.forgiving = true;
    std::string error;
    auto made = generator.Generate(tight, 0.5, 0, &error);
    ASSERT_TRUE(made) << error;
    EXPECT_TRUE(made->opening.Forgiving());
    EXPECT_TRUE(LevelAnalyzer::JudgeOpening(made->board).Forgiving());

    // With too few draws to meet one, the reason says so.
    generator.maxAttempts = generator.maxForgivingAttempts = 3;
    EXPECT_FALSE(generator.Generate(tight, 0.5, 1, &error));
    EXPECT_NE(error.find("with a losing first move"), std::string::npos) << error;
}

TEST(LevelGenerator, AShareOfLosingFirstMovesToAimAtWeighsBesideTheScore) {
    // The same draws and score aim, with the share aimed at none and at all of the first
    // moves: the picks' shares fall on either side.
    double shares[2] = {};
    for (int high = 0; high < 2; ++high) {
        LevelGenerator generator(5);
        generator.candidates = 12;
        generator.targetScore = 30.0;
        generator.targetLosingShare = high ? 1.0 : 0.0;
        auto made = generator.Generate({8, 6, 4, 1}, 0.5, 0);
        ASSERT_TRUE(made);
        shares[high] = made->opening.LosingShare();
    }
    EXPECT_LT(shares[0], shares[1]);
}

TEST(LevelGenerator, TheMainPlanClimbsWithABreatherAfterEveryHardStretch) {
    const auto plan = LevelGenerator::MainPlan(500);
    ASSERT_EQ(plan.size(), 500u);
    EXPECT_EQ(plan[0].size.screws, 3);  // the first board
    // The ten teaching levels are ten different kinds of board.
    std::set<std::tuple<int, int, int, int, bool>> kinds;
    for (int i = 0; i < 10; ++i) {
        const LevelSize& s = plan[i].size;
        kinds.insert({s.screws, s.colors, s.capacity, s.spares, s.spread});
    }
    EXPECT_EQ(kinds.size(), 10u);
    // Past them, the aims rise from one block of fifty to the next, and every peak (the
    // hardest of the twenty levels around it) is followed within two levels by one at most
    // two thirds as hard.
    double previous = 0;
    for (size_t from = 10; from + 50 <= plan.size(); from += 50) {
        double sum = 0;
        for (size_t i = from; i < from + 50; ++i) sum += plan[i].targetScore;
        EXPECT_GT(sum / 50, previous) << "block from " << from;
        previous = sum / 50;
    }
    for (size_t i = 11; i + 2 < plan.size(); ++i) {
        const double t = plan[i].targetScore;
        bool peak = true;
        for (size_t k = std::max<size_t>(10, i - 10); k < std::min(plan.size(), i + 11); ++k)
            peak = peak && plan[k].targetScore <= t;
        if (!peak) continue;
        EXPECT_LE(std::min(plan[i + 1].targetScore, plan[i + 2].targetScore), t * 2 / 3)
            << "after level " << i;
    }
    // The first levels forgive; past them the losing first moves aimed at follow the score.
    for (size_t i = 0; i < plan.size(); ++i) {
        const bool forgive = i < LevelGenerator::ForgivingLevels;
        EXPECT_EQ(plan[i].forgiving, forgive) << "level " << i;
        if (forgive) continue;
        EXPECT_GT(plan[i].targetLosingShare, 0.0) << "level " << i;
        EXPECT_LE(plan[i].targetLosingShare, 0.5) << "level " << i;
        EXPECT_EQ(plan[i].targetLosingShare > plan[i - 1].targetLosingShare,
                  plan[i].targetScore > plan[i - 1].targetScore || plan[i - 1].forgiving)
            << "level " << i;
    }
}
