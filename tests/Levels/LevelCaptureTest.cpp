// The level asset's capture (GetData) and the tool's capture of a record, through a real
// headless scene with the game's templates.

#include <gtest/gtest.h>

#include "Platform/App/Engine.h"
#include "Scripts/Data/Level System/LevelDataCapture.h"
#include "tools/levels/LevelCapture.h"

namespace {

// The folder comes from a build definition, so the tests don't depend on the directory they are
// started from.
const std::filesystem::path AssetsDir = std::filesystem::path(THREADLOCK_SOURCE_DIR) / "Assets";

// Leaves nutColors empty; the test that needs colours has them filled from the level list.
SingleScrewData Screw(int32_t id, Vector3 position, std::vector<int32_t> nuts, int32_t capacity) {
    SingleScrewData s;
    s.id = id;
    s.screwPosition = position;
    s.nutLevelList = nuts;
    s.maxCapacity = capacity;
    return s;
}

}  // namespace

TEST(LevelCapture, KeepsPositionsAndLevelsAndResetsWhatTheControllerDoesNotHold) {
    // Ids out of order, capacities other than 4, colour lists and counts filled, a spare.
    LevelDataSo level;
    level.name = "Captured";
    level.levelDuration = 95;
    level.screwControllerData.allScrewDataList = {
        Screw(7, {-1.0f, 0.0f, 0.5f}, {0, 5, 2}, 3),
        Screw(2, {0.0f, 0.0f, 0.5f}, {}, 5),
        Screw(4, {1.25f, 0.0f, -1.5f}, {3, 3, 1, 4}, 4),
    };
    level.screwControllerData.emptyScrewCount = 1;
    level.ConvertLevelDataToColorData();
    level.CalculateLevelData();
    // The lists hold 3 + 0 + 4 nuts. Checking this first makes the zero total after the capture a
    // real reset and not a value that was zero all along.
    ASSERT_EQ(level.total, 7);

    std::string error;
    auto captured = LevelCapture::Capture(level, AssetsDir, error);
    ASSERT_TRUE(captured) << error;
    const auto& screws = captured->screwControllerData.allScrewDataList;
    ASSERT_EQ(screws.size(), 3u);
    for (size_t i = 0; i < screws.size(); ++i) {
        const SingleScrewData& original = level.screwControllerData.allScrewDataList[i];
        // Ids become positions in the list, so 7, 2 and 4 turn into 0, 1 and 2 while the order of
        // the screws stays.
        EXPECT_EQ(screws[i].id, static_cast<int32_t>(i));
        EXPECT_EQ(screws[i].maxCapacity, 4);
        EXPECT_TRUE(screws[i].nutColors.empty());
        EXPECT_EQ(screws[i].screwPosition, original.screwPosition) << "screw " << i;
        // The second screw's list is present but empty and has to come back that way, since an
        // absent list is a different value.
        EXPECT_EQ(screws[i].nutLevelList, original.nutLevelList) << "screw " << i;
    }
    EXPECT_EQ(captured->screwControllerData.emptyScrewCount, 0);
    EXPECT_EQ(captured->blueCount + captured->redCount + captured->yellowCount +
                  captured->greenCount + captured->purpleCount + captured->brownCount,
              0);
    EXPECT_EQ(captured->total, 0);
    EXPECT_EQ(captured->levelDuration, 95);
    EXPECT_EQ(captured->name, "Captured");

    // The notes name every field the designer must set again.
    const std::vector<std::string> notes = LevelCapture::Notes(level, *captured);
    auto mentions = [&](const std::string& fragment) {
        for (const std::string& n : notes)
            if (n.find(fragment) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("emptyScrewCount: captured as 0 (was 1)"));
    // The index in a note is the screw's place in the list, not its id: the screw with id 7 is
    // entry 0.
    EXPECT_TRUE(mentions("allScrewDataList[0].maxCapacity: captured as 4 (was 3)"));
    EXPECT_TRUE(mentions("allScrewDataList[1].maxCapacity: captured as 4 (was 5)"));
    // This screw already had capacity 4, so nothing was lost and no note is due.
    EXPECT_FALSE(mentions("allScrewDataList[2].maxCapacity"));
    EXPECT_TRUE(mentions("allScrewDataList[0].id: now 0 (was 7)"));
    EXPECT_TRUE(mentions("convert --to-colors"));

    // A capture of the capture changes nothing more.
    auto again = LevelCapture::Capture(*captured, AssetsDir, error);
    ASSERT_TRUE(again) << error;
    // Ids 0 to 2, capacity 4, no spares and no colours are what a capture produces, so a second
    // pass has nothing left to reset.
    EXPECT_EQ(*again, *captured);
    EXPECT_TRUE(LevelCapture::Notes(*captured, *again).empty());
}

TEST(LevelCapture, GetDataWithoutAControllerLeavesTheLevelAlone) {
    Engine engine;
    // The scene's builder is empty, so no controller exists when GetData looks for one.
    engine.RegisterScene(0, [] {});
    engine.Boot(0);
    engine.RunFrame();
    LevelDataSo level;
    // Id 3, capacity 2 and one spare are values a capture would have replaced, so a partial write
    // would show in the comparison.
    level.screwControllerData.allScrewDataList = {Screw(3, {}, {1, 1}, 2)};
    level.screwControllerData.emptyScrewCount = 1;
    const LevelDataSo before = level;
    EXPECT_FALSE(GetData(level));
    EXPECT_EQ(level, before);
}

TEST(LevelCapture, MissingAssetsAreNamed) {
    std::string error;
    // The folder does not exist, so loading the templates fails and the error has to name the file
    // that was wanted.
    EXPECT_FALSE(LevelCapture::Capture(LevelDataSo{}, AssetsDir / "no-such-folder", error));
    EXPECT_NE(error.find("NutAnimationSo.json"), std::string::npos) << error;
}
