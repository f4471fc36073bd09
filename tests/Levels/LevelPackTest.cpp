// The pack shipped in Assets/Levels.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "Levels/LevelGenerator.h"
#include "Platform/Core/Log.h"
#include "Scripts/Data/Level System/LevelDataFile.h"
#include "Scripts/Data/Level System/LevelRecordBoard.h"
#include "Scripts/Data/Level System/LevelValidator.h"

namespace {

// The seed the shipped pack was generated with (tools/levels/README.md).
constexpr uint64_t ShippedSeed = 1;

const std::filesystem::path PackFolder =
    std::filesystem::path(THREADLOCK_SOURCE_DIR) / "Assets" / "Levels";

}  // namespace

TEST(ShippedPack, LoadsWholeAndEveryLevelValidates) {
    LogRecorder log;
    auto pack = LevelDataFile::LoadPack(PackFolder);
    ASSERT_TRUE(pack) << pack.Error();
    const LevelPack& p = pack.Value();
    EXPECT_TRUE(p.problems.empty()) << p.problems[0];
    // Months of play: the main list, then a secondary cycle as long as it (the game picks
    // secondary records by level number modulo the main count).
    EXPECT_GE(p.levelDatas.size(), 500u);
    EXPECT_GE(p.secondaryLevelDatas.size(), p.levelDatas.size());

    std::set<std::string> names, boards;
    auto check = [&](const std::vector<LevelDataSo>& levels,
                     const std::vector<std::string>& files) {
        for (size_t i = 0; i < levels.size(); ++i) {
            LevelReport report = LevelValidator::Check(levels[i], files[i]);
            EXPECT_TRUE(report.Ok()) << report.failures[0];
            EXPECT_TRUE(report.warnings.empty()) << report.warnings[0];
            EXPECT_TRUE(names.insert(levels[i].name).second) << levels[i].name;
            EXPECT_TRUE(boards
                            .insert(LevelGenerator::CanonicalKey(
                                LevelRecordBoard::ToBoard(levels[i].screwControllerData)))
                            .second)
                << files[i] << " repeats a board";
        }
    };
    check(p.levelDatas, p.levelFiles);
    check(p.secondaryLevelDatas, p.secondaryLevelFiles);

    // It opens with the tutorial board.
    const ScrewControllerData& first = p.levelDatas[0].screwControllerData;
    EXPECT_EQ(first.allScrewDataList.size(), 3u);
    EXPECT_EQ(first.emptyScrewCount, 1);
}

TEST(ShippedPack, TheGeneratorRemakesItsFirstLevels) {
    auto pack = LevelDataFile::LoadPack(PackFolder);
    ASSERT_TRUE(pack) << pack.Error();
    LevelGenerator generator(ShippedSeed);
    const auto plan = LevelGenerator::MainPlan(6);
    for (size_t i = 0; i < plan.size(); ++i) {
        auto made = generator.Generate(plan[i], i);
        ASSERT_TRUE(made);
        LevelDataSo level = LevelRecordBoard::ToRecord(*made);
        level.name = pack.Value().levelDatas[i].name;
        EXPECT_EQ(level, pack.Value().levelDatas[i]) << "main level " << i;
    }
}

TEST(ShippedPack, EveryLevelsQuickestAnswerReplaysToAWin) {
    // `solve` answers with any win it meets first; the moves must win the board as the game
    // plays them, each carrying the nuts it says. Most levels are answered before the search
    // without a bound joins the bounded ones, so it is also made to join from the start, and
    // to join weighted.
    auto pack = LevelDataFile::LoadPack(PackFolder);
    ASSERT_TRUE(pack) << pack.Error();
    for (const auto* levels : {&pack.Value().levelDatas, &pack.Value().secondaryLevelDatas})
        for (const LevelDataSo& level : *levels)
            for (const auto& [alone, weightedFrom] :
                 {std::pair<uint64_t, uint64_t>{3'000, 15'000}, {0, 15'000}, {0, 0}}) {
                LevelBoard board = LevelRecordBoard::ToBoard(level.screwControllerData);
                const SolveResult r = LevelSolver::Solve(
                    board, {.anyWin = true, .boundedAlone = alone, .weightedFrom = weightedFrom});
                ASSERT_EQ(r.status, SolveStatus::Winnable) << level.name << ": " << r.note;
                for (const LevelMove& m : r.moves) {
                    LevelMove played{m.from, m.to, 0};
                    ASSERT_FALSE(board.IsWon()) << level.name;
                    ASSERT_TRUE(board.ApplyById(played)) << level.name;
                    ASSERT_EQ(played.nuts, m.nuts) << level.name;
                }
                EXPECT_TRUE(board.IsWon()) << level.name;
            }
}

TEST(ShippedPack, TheFirstLevelsForgiveAndThenLosingFirstMovesClimb) {
    auto pack = LevelDataFile::LoadPack(PackFolder);
    ASSERT_TRUE(pack) << pack.Error();
    const auto& levels = pack.Value().levelDatas;
    ASSERT_GT(levels.size(), LevelGenerator::ForgivingLevels);
    for (size_t i = 0; i < LevelGenerator::ForgivingLevels; ++i) {
        LevelReport report = LevelValidator::Check(levels[i], pack.Value().levelFiles[i]);
        LevelValidator::CheckForgiving(levels[i], report);
        EXPECT_TRUE(report.Ok()) << report.failures[0];
    }
    // Past them, the share of first moves that lose rises from each band of levels to the
    // next, as the difficulty does.
    double previous = 0;
    for (auto [from, to] : LevelGenerator::Bands(levels.size())) {
        if (from < LevelGenerator::ForgivingLevels) continue;
        size_t moves = 0, losing = 0;
        for (size_t i = from; i < to; ++i) {
            const OpeningMoves opening = LevelAnalyzer::JudgeOpening(
                LevelRecordBoard::ToBoard(levels[i].screwControllerData));
            EXPECT_EQ(opening.undecided, 0) << levels[i].name;
            moves += static_cast<size_t>(opening.moves);
            losing += opening.losing.size();
        }
        const double share = static_cast<double>(losing) / static_cast<double>(moves);
        EXPECT_GT(share, previous) << "levels " << from << "-" << to - 1;
        previous = share;
    }
}
