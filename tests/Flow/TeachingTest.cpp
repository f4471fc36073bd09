// The first level teaches: its hand points at the screw to press, then at the one to drop on,
// following the solver's first move, and goes after the first move. A level with a new idea
// shows its line as it starts, gone at the first press.
#include "Levels/LevelSolver.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Input/Camera.h"
#include "Platform/UI/Canvas.h"
#include "Scripts/Data/Level System/LevelRecordBoard.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "Scripts/UI/LevelTipController.h"
#include "Scripts/UI/TutorialHandController.h"
#include "tests/Flow/GameFixture.h"

namespace {
// The first board of the shipped pack's kind: two colours, one spare.
LevelDataSo First() {
    return GameFixture::MakeLevel("A", {{5, 5, 5, 0}, {0, 0, 0, 5}, {}}, 1, 30);
}
// Two rows (MakeLevel puts a sixth screw in a second row).
LevelDataSo TwoRows() {
    return GameFixture::MakeLevel("B", {{0, 0, 0, 1}, {1, 1, 1, 0}, {2, 2, 2, 2}, {}, {}, {3}}, 1,
                                  60);
}
}  // namespace

TEST_F(GameFixture, TheFirstLevelsHandShowsTheSolversFirstMoveAndGoesAfterIt) {
    const SolveResult solved =
        LevelSolver::Solve(LevelRecordBoard::ToBoard(First().screwControllerData));
    ASSERT_EQ(solved.status, SolveStatus::Winnable);
    const LevelMove first = solved.moves.front();
    Boot({First(), First()});
    TapToStart();
    auto* hand = Find<TutorialHandController>();
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hand->Target(), nullptr);
    EXPECT_EQ(hand->Target()->Id(), first.from);
    EXPECT_EQ(hand->canvasGroup->alpha, 1.0f);
    // The fingertip is on the screw, as the camera shows it, give or take the press's rise.
    const Vector3 screw =
        Camera::main()->WorldToScreenPoint(Screw(first.from)->transform().Position());
    const Rect tip = hand->pointer->ScreenRect();
    EXPECT_NEAR(tip.min.x, screw.x, 2.0f);
    EXPECT_GT(tip.min.y, screw.y);

    PressScrew(first.from);
    ASSERT_NE(hand->Target(), nullptr);
    EXPECT_EQ(hand->Target()->Id(), first.to);
    PressScrew(first.to);
    EXPECT_EQ(hand->Target(), nullptr);
    EXPECT_EQ(hand->canvasGroup->alpha, 0.0f);
    Seconds(2);
    EXPECT_EQ(hand->canvasGroup->alpha, 0.0f) << "came back after the first move";
}

TEST_F(GameFixture, NoHandPastTheFirstLevel) {
    Boot({First(), First()}, 1);
    TapToStart();
    Seconds(1);
    EXPECT_EQ(Find<TutorialHandController>()->Target(), nullptr);
    EXPECT_EQ(Find<TutorialHandController>()->canvasGroup->alpha, 0.0f);
}

// Level 1 brings the countdown and level 2 a second row, told there; level 3 brings nothing.
struct TipCase {
    int level;
    std::string line;
};
class LevelTip : public GameFixture, public ::testing::WithParamInterface<TipCase> {};

TEST_P(LevelTip, IsToldAsTheLevelStartsAndGoesAtTheFirstPress) {
    const TipCase c = GetParam();
    Boot({First(), First(), TwoRows(), TwoRows()}, c.level);
    TapToStart();
    auto* tip = Find<LevelTipController>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->IsShown(), !c.line.empty());
    if (c.line.empty()) {
        EXPECT_EQ(tip->canvasGroup->alpha, 0.0f);
        return;
    }
    EXPECT_EQ(tip->tipTxt->text, c.line);
    EXPECT_EQ(tip->canvasGroup->alpha, 1.0f);
    PressScrew(0);
    Seconds(0.5);
    EXPECT_FALSE(tip->IsShown());
    EXPECT_EQ(tip->canvasGroup->alpha, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTip,
                         ::testing::Values(TipCase{1, "Now beat the clock at the top!"},
                                           TipCase{2, "Two rows: tap screws front or back"},
                                           TipCase{3, ""}));
