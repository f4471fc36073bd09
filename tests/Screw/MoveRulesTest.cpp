#include "Platform/Core/Log.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Services/Haptics.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Managers/ClickManager.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/Screw/SingleScrew.h"
#include "tests/Screw/BoardFixture.h"
#include "tests/Support/MoveCases.h"

using Levels = std::vector<int>;
constexpr int B = 0, R = 1, G = 5, Y = 3;

namespace {
// The table of moves the level library's board plays too (tests/Levels/LevelSolverTest.cpp),
// each move tapped as a player taps it: the source, then the target.
class MoveTable : public BoardFixture, public ::testing::WithParamInterface<move_cases::Case> {};

struct Won {
    bool heard = false;
    void OnLevelCompleted(int) { heard = true; }
};
}  // namespace

TEST_P(MoveTable, TheScrewsFollowIt) {
    const move_cases::Case& c = GetParam();
    std::vector<ScrewSpec> screws;
    for (const move_cases::Screw& s : c.screws) screws.push_back({s.nuts, s.capacity});
    Play(screws, c.spares);
    Won won;
    const Subscription heard =
        SharedAssets::Get<LevelEventSo>().OnLevelCompleted.Subscribe<&Won::OnLevelCompleted>(&won);
    auto* click = World::Find("ClickManager")->GetComponent<ClickManager>();
    for (const move_cases::Move& m : c.moves) {
        SCOPED_TRACE(std::to_string(m.from) + " to " + std::to_string(m.to));
        const size_t before = Stack(m.to).size();
        Press(m.from);
        Press(m.to);
        Seconds(2.5);
        // A tap that could not be the source picked the target up instead: put it back.
        if (SingleScrew* held = click->SelectedScrew()) {
            Press(held->Id());
            Seconds(1);
        }
        EXPECT_EQ(m.from == m.to ? 0 : static_cast<int>(Stack(m.to).size() - before), m.carried);
    }
    std::vector<int> completed;
    for (size_t i = 0; i < c.screws.size(); ++i) {
        const int id = static_cast<int>(i);
        EXPECT_EQ(Stack(id), c.stacks[i]) << "screw " << id;
        if (Screw(id)->IsCompleted()) completed.push_back(id);
    }
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(won.heard, c.won);
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveTable, ::testing::ValuesIn(move_cases::All()),
                         [](const ::testing::TestParamInfo<move_cases::Case>& info) {
                             return info.param.name;
                         });

// Onto an empty screw the source's top nut, lifted first, goes lowest.
TEST_F(BoardFixture, OntoAnEmptyScrewTheLiftedNutGoesLowest) {
    Play({{{R, B, B}}, {{}}});
    SingleNut* top = Screw(0)->Nuts().back();
    Press(0);
    Press(1);
    Seconds(2);
    EXPECT_EQ(Stack(1), (Levels{B, B}));
    EXPECT_EQ(Screw(1)->Nuts().front(), top);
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
