// The level records: defaults, the two conversions and the colour statistics.

#include <gtest/gtest.h>

#include "Scripts/Data/Level System/LevelDataSo.h"

namespace {

// Checks that a screw keeps its nuts in two lists, levels and colours, and that each conversion
// rebuilds one list wholly from the other, number for number. The board-level conversions do the
// same for every screw and leave the statistics alone. CalculateLevelData is a separate step that
// reads the colour lists, so after editing levels the order is convert first, then count. The
// helper here fills colours alone, leaving the level list unassigned.
SingleScrewData ScrewWithColours(std::vector<NutColors> colours) {
    SingleScrewData s;
    s.nutColors = std::move(colours);
    return s;
}

}  // namespace

TEST(LevelRecords, NewRecordsHaveTheirDefaults) {
    SingleScrewData screw;
    EXPECT_EQ(screw.maxCapacity, 4);
    EXPECT_EQ(screw.id, 0);
    EXPECT_TRUE(screw.nutColors.empty());
    EXPECT_FALSE(screw.nutLevelList.has_value());  // no list until one is assigned
    EXPECT_EQ(screw.screwPosition, Vector3(0.0f));

    ScrewControllerData board;
    EXPECT_TRUE(board.allScrewDataList.empty());
    EXPECT_EQ(board.emptyScrewCount, 0);

    LevelDataSo level;
    EXPECT_EQ(level.levelDuration, 60);
    EXPECT_EQ(level.total, 0);
}

// Both targets start with wrong contents, so a conversion that appended or merged would show: four
// Reds must shrink to three colours, and later {4, 4} must become {0, 5, 2}.
TEST(LevelRecords, LevelsToColoursReplacesTheColourListAndConvertsBack) {
    SingleScrewData s;
    s.nutLevelList = std::vector<int32_t>{0, 5, 2};
    s.nutColors = {NutColors::Red, NutColors::Red, NutColors::Red, NutColors::Red};
    s.ConvertLevelsToColors();
    EXPECT_EQ(s.nutColors,
              (std::vector<NutColors>{NutColors::Blue, NutColors::Green, NutColors::Purple}));
    s.ConvertLevelsToColors();  // twice is the same as once
    EXPECT_EQ(s.nutColors,
              (std::vector<NutColors>{NutColors::Blue, NutColors::Green, NutColors::Purple}));

    s.nutLevelList = std::vector<int32_t>{4, 4};
    s.ConvertColorsToLevels();
    EXPECT_EQ(*s.nutLevelList, (std::vector<int32_t>{0, 5, 2}));
}

// Levels and colours share one numbering, and the conversion neither clamps nor rejects a number
// outside the named colours, so 7 and -1 survive the round trip beside the named 3.
TEST(LevelRecords, ValuesWithoutANameCrossUnchanged) {
    SingleScrewData s;
    s.nutLevelList = std::vector<int32_t>{7, -1, 3};
    s.ConvertLevelsToColors();
    ASSERT_EQ(s.nutColors.size(), 3u);
    EXPECT_EQ(static_cast<int32_t>(s.nutColors[0]), 7);
    EXPECT_EQ(static_cast<int32_t>(s.nutColors[1]), -1);
    // With the level list dropped, the values checked below can come from the colours alone.
    s.nutLevelList.reset();
    s.ConvertColorsToLevels();
    EXPECT_EQ(*s.nutLevelList, (std::vector<int32_t>{7, -1, 3}));
}

TEST(LevelRecords, ConversionsOfARecordWithoutALevelListDoNotFail) {
    // A record made in code has no level list: converting it gives empty colours, and
    // converting colours back makes the list.
    SingleScrewData s;
    s.nutColors = {NutColors::Brown};
    s.ConvertLevelsToColors();
    EXPECT_TRUE(s.nutColors.empty());
    // The conversion above emptied the colours, so the way back needs a new one.
    s.nutColors = {NutColors::Brown};
    s.ConvertColorsToLevels();
    // Must stop the test here, since dereferencing an optional without a value is undefined.
    ASSERT_TRUE(s.nutLevelList.has_value());
    EXPECT_EQ(*s.nutLevelList, std::vector<int32_t>{4});
}

TEST(LevelRecords, BoardConversionsRunOnEveryScrewAndDoNotRecount) {
    LevelDataSo level;
    for (int i = 0; i < 3; ++i) {
        SingleScrewData s;
        s.nutLevelList = std::vector<int32_t>{i, i};
        level.screwControllerData.allScrewDataList.push_back(s);
    }
    level.ConvertLevelDataToColorData();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(level.screwControllerData.allScrewDataList[i].nutColors,
                  std::vector<NutColors>(2, static_cast<NutColors>(i)));
    // Six nuts were converted, yet the total keeps its default until CalculateLevelData runs.
    EXPECT_EQ(level.total, 0);

    level.screwControllerData.allScrewDataList[1].nutColors = {NutColors::Green};
    level.ConvertColorDataToLevelData();
    EXPECT_EQ(*level.screwControllerData.allScrewDataList[1].nutLevelList, std::vector<int32_t>{5});
    EXPECT_EQ(level.total, 0);
}

TEST(LevelRecords, CalculateLevelDataCountsColourListsOnly) {
    LevelDataSo level;
    // Differs from the default of 60, so a count that reset the duration would be noticed.
    level.levelDuration = 95;
    SingleScrewData a =
        ScrewWithColours({NutColors::Blue, NutColors::Red, NutColors::Purple, NutColors::Yellow});
    SingleScrewData b = ScrewWithColours({NutColors::Brown, NutColors::Green, NutColors::Green,
                                          static_cast<NutColors>(6), static_cast<NutColors>(-1)});
    // Counting these four levels too would raise blueCount from 1 to 5.
    b.nutLevelList = std::vector<int32_t>{0, 0, 0, 0};  // levels are not what is counted
    level.screwControllerData.allScrewDataList = {a, b};
    // A stale value that must be replaced, not added to: the one Red gives 1, not 100.
    level.redCount = 99;

    level.CalculateLevelData();
    EXPECT_EQ(level.blueCount, 1);
    EXPECT_EQ(level.redCount, 1);
    EXPECT_EQ(level.purpleCount, 1);
    EXPECT_EQ(level.yellowCount, 1);
    EXPECT_EQ(level.brownCount, 1);
    EXPECT_EQ(level.greenCount, 2);
    EXPECT_EQ(level.total, 7);  // 6 and -1 count nowhere
    EXPECT_EQ(level.levelDuration, 95);

    // Empty colour lists give zero whatever the levels say.
    for (auto& s : level.screwControllerData.allScrewDataList) s.nutColors.clear();
    level.CalculateLevelData();
    EXPECT_EQ(level.blueCount + level.redCount + level.purpleCount + level.yellowCount +
                  level.brownCount + level.greenCount,
              0);
    EXPECT_EQ(level.total, 0);
}
