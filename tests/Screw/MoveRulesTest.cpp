#include "Platform/Core/Log.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Services/Haptics.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Managers/ClickManager.h"
#include "Scripts/Screw/SingleScrew.h"
#include "tests/Screw/BoardFixture.h"

using Levels = std::vector<int>;
constexpr int B = 0, R = 1, G = 5, Y = 3;

TEST_F(BoardFixture, AMoveTakesAsMuchOfTheTopRunAsFits) {
    Play({{{R, B, B, B}}, {{G, B}}, {{B, B}}, {{}}});
    Press(0);
    Press(1);
    EXPECT_EQ(Stack(0), (Levels{R, B}));  // two fit; the third blue stays, never lifted
    EXPECT_EQ(Stack(1), (Levels{G, B, B, B}));
    // Onto an empty screw the source's top nut goes lowest.
    SingleNut* top = Screw(2)->Nuts().back();
    Press(2);
    Press(3);
    EXPECT_EQ(Stack(3), (Levels{B, B}));
    EXPECT_EQ(Screw(3)->Nuts().front(), top);
    EXPECT_TRUE(Stack(2).empty());
}

TEST_F(BoardFixture, TheTapTable) {
    Play({{{R, B}}, {{G, R}}, {{Y, Y, Y, Y}}, {{}}, {{B}}});
    auto* click = World::Find("ClickManager")->GetComponent<ClickManager>();
    int haptics = Haptics::VibrationCount();

    // Empty space with nothing selected: the press's haptic only.
    PressEmptySpace();
    EXPECT_EQ(Haptics::VibrationCount(), haptics + 1);
    EXPECT_EQ(click->SelectedScrew(), nullptr);

    // Select A, press A: it settles back.
    Press(0);
    EXPECT_EQ(click->SelectedScrew(), Screw(0));
    Press(0);
    EXPECT_EQ(click->SelectedScrew(), nullptr);
    EXPECT_EQ(Screw(0)->SelectedNut(), nullptr);

    // Select A, press B with another colour on top: back, and B is not selected.
    Press(0);
    Press(1);
    EXPECT_EQ(click->SelectedScrew(), nullptr);
    EXPECT_EQ(Stack(1), (Levels{G, R}));
    // Select A, press a full B: back.
    Press(0);
    Press(2);
    EXPECT_EQ(click->SelectedScrew(), nullptr);
    EXPECT_EQ(Stack(0), (Levels{R, B}));
    // Select A, press empty space: back.
    Press(0);
    PressEmptySpace();
    EXPECT_EQ(click->SelectedScrew(), nullptr);
    // An empty screw with nothing selected selects nothing.
    Press(3);
    EXPECT_EQ(click->SelectedScrew(), nullptr);
    // Select A, press the same colour: the move, and nothing stays selected.
    Press(0);
    Press(4);
    EXPECT_EQ(click->SelectedScrew(), nullptr);
    EXPECT_EQ(Stack(4), (Levels{B, B}));
    EXPECT_EQ(Stack(0), (Levels{R}));
}

TEST_F(BoardFixture, PressesCountOnlyWhileTheLevelRuns) {
    Play({{{B}}, {{}}}, 1, /*started=*/false);
    int haptics = Haptics::VibrationCount();
    Press(0);
    EXPECT_EQ(Haptics::VibrationCount(), haptics);  // not even the haptic
    EXPECT_EQ(Screw(0)->SelectedNut(), nullptr);
    StartLevel();
    Press(0);
    EXPECT_NE(Screw(0)->SelectedNut(), nullptr);
    // Time up with a nut lifted: presses stop; the nut stays lifted; time added: it moves.
    auto& level = SharedAssets::Get<LevelEventSo>();
    level.InvokeOnLevelDurationEnded();
    Press(1);
    EXPECT_EQ(Stack(0), (Levels{B}));
    LogRecorder log;
    level.InvokeOnLevelDurationIncreased(30);
    EXPECT_TRUE(log.HasError("Level duration increased"));
    Press(1);
    EXPECT_EQ(Stack(1), (Levels{B}));
}

TEST_F(BoardFixture, AScrewStillBuildingIsEmptySpace) {
    Play({{{B, B, B, B}}, {{}}}, 1, /*started=*/true, /*settleFrames=*/3);
    EXPECT_TRUE(Screw(0)->IsLocked());
    Press(0);
    EXPECT_EQ(Screw(0)->SelectedNut(), nullptr);
    Frames(90);
    EXPECT_FALSE(Screw(0)->IsLocked());
    EXPECT_EQ(Stack(0), (Levels{B, B, B, B}));
    Press(0);
    EXPECT_NE(Screw(0)->SelectedNut(), nullptr);
}
