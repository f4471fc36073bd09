// The "no moves left" notice: given once the solver has proved the board lost, within a
// second of the move, never for a board that can still be won or that the search could not
// settle, and taken back by an undo or the extra screw. The hint: the nut of a winning move
// lifted and its target marked once the advertisement closes, and no advertisement on a lost
// board.
#include "Levels/LevelSolver.h"
#include "Platform/UI/Button.h"
#include "Scripts/Data/Level System/LevelRecordBoard.h"
#include "Scripts/Managers/ClickManager.h"
#include "Scripts/PowerUps/AddScrewPowerUp.h"
#include "Scripts/PowerUps/HintPowerUp.h"
#include "Scripts/PowerUps/RollbackPowerUp.h"
#include "Scripts/Screw/NoWayOutChecker.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "Scripts/UI/ToastMessageController.h"
#include "tests/Flow/GameFixture.h"

namespace {

// Three colours on four screws, one spare: some first moves keep it winnable, some lose it.
LevelDataSo Tight() {
    return GameFixture::MakeLevel("T", {{2, 1, 2, 0}, {0, 0, 2, 1}, {1, 0, 1, 2}, {}}, 1, 300);
}

struct FirstMoves {
    LevelMove losing{-1, -1, 0}, keeping{-1, -1, 0};
};

// A first move after which the board can't be won and one after which it can, as the solver
// sees them (ids are board indices here).
FirstMoves Classify(const LevelDataSo& level) {
    FirstMoves out;
    const LevelBoard start = LevelRecordBoard::ToBoard(level.screwControllerData);
    for (size_t from = 0; from < start.screws.size(); ++from)
        for (size_t to = 0; to < start.screws.size(); ++to) {
            LevelBoard b = start;
            if (from == to || b.Apply(from, to) == 0) continue;
            const SolveStatus s = LevelSolver::Solve(b).status;
            LevelMove& slot = s == SolveStatus::NotWinnable ? out.losing : out.keeping;
            if (slot.from < 0) slot = {static_cast<int32_t>(from), static_cast<int32_t>(to), 0};
        }
    return out;
}

}  // namespace

TEST_F(GameFixture, ALosingMoveIsToldWithinASecondAndAnUndoTakesItBack) {
    const FirstMoves moves = Classify(Tight());
    ASSERT_GE(moves.losing.from, 0);
    Boot({Tight()});
    TapToStart();
    auto* toast = Find<ToastMessageController>();
    ASSERT_NE(toast, nullptr);

    PressScrew(moves.losing.from);
    PressScrew(moves.losing.to);
    const int64_t moved = events.LastFrame("ScrewEventSo.OnNutsTransferred");
    Seconds(1.5);
    ASSERT_EQ(events.Count("ScrewEventSo.OnNoMovesLeft"), 1);
    EXPECT_LE(events.FirstFrame("ScrewEventSo.OnNoMovesLeft") - moved, 60);
    EXPECT_EQ(toast->toastMessageTxt->text, "No way to win from here: undo or restart");
    Seconds(3);
    EXPECT_EQ(events.Count("ScrewEventSo.OnNoMovesLeft"), 1);  // said once for the board

    // The undo (its advertisement plays and is watched) restores a winnable board: no
    // second notice.
    Click(Find<RollbackPowerUp>()->rollbackButton.Get());
    Seconds(40);
    ASSERT_EQ(events.Count("PowerUpEventSo.OnRollbackPowerUp"), 1);
    EXPECT_FALSE(Find<NoWayOutChecker>()->Announced());
    EXPECT_EQ(events.Count("ScrewEventSo.OnNoMovesLeft"), 1);
}

TEST_F(GameFixture, NoNoticeForABoardThatCanStillBeWon) {
    const FirstMoves moves = Classify(Tight());
    ASSERT_GE(moves.keeping.from, 0);
    Boot({Tight()});
    TapToStart();
    Move(moves.keeping.from, moves.keeping.to);
    Seconds(1);
    EXPECT_FALSE(Find<NoWayOutChecker>()->Checking());  // the search ended, with a win found
    EXPECT_EQ(events.Count("ScrewEventSo.OnNoMovesLeft"), 0);
}

TEST_F(GameFixture, NoNoticeAlongAWinningLinePlayedFasterThanTheNutsLand) {
    // Each board is judged while the nuts of its move are still in the air, before the game
    // has marked the screw they fill as completed: a winning line played at speed never
    // brings the notice, and the level is won.
    const SolveResult solved =
        LevelSolver::Solve(LevelRecordBoard::ToBoard(Tight().screwControllerData));
    ASSERT_EQ(solved.status, SolveStatus::Winnable);
    Boot({Tight()});
    TapToStart();
    for (const LevelMove& m : solved.moves) {
        PressScrew(m.from);
        PressScrew(m.to);
        Frames(8);
    }
    Seconds(2);
    EXPECT_EQ(events.Count("ScrewEventSo.OnNutsTransferred"),
              static_cast<int>(solved.moves.size()));
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelCompleted"), 1);
    EXPECT_EQ(events.Count("ScrewEventSo.OnNoMovesLeft"), 0);
}

TEST_F(GameFixture, ASearchCutShortByItsLimitSaysNothing) {
    const FirstMoves moves = Classify(Tight());
    ASSERT_GE(moves.losing.from, 0);
    Boot({Tight()});
    TapToStart();
    Find<NoWayOutChecker>()->maxStates = 2;
    Move(moves.losing.from, moves.losing.to);
    Seconds(1);
    EXPECT_FALSE(Find<NoWayOutChecker>()->Checking());
    EXPECT_EQ(events.Count("ScrewEventSo.OnNoMovesLeft"), 0);
}

// Watched or closed early, the hint comes (as with the other power-ups); not ready or failing
// to open, nothing is lifted.
struct HintCase {
    RewardedBehaviour ad;
    bool given;
};
class HintAdvertisement : public GameFixture, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintAdvertisement, LiftsTheNutOfAWinningMoveOnceItCloses) {
    const HintCase c = GetParam();
    const SolveResult solved =
        LevelSolver::Solve(LevelRecordBoard::ToBoard(Tight().screwControllerData));
    ASSERT_EQ(solved.status, SolveStatus::Winnable);
    Boot({Tight()});
    Ads({.rewarded = c.ad, .loadSeconds = 0.1, .watchSeconds = 1});
    TapToStart();
    Seconds(0.5);
    auto* clicks = Find<ClickManager>();
    Click(Find<HintPowerUp>()->hintButton.Get());
    Seconds(1.5);
    ASSERT_EQ(events.Count("PowerUpEventSo.OnHintPowerUp"), c.given ? 1 : 0);
    if (!c.given) {
        EXPECT_EQ(clicks->SelectedScrew(), nullptr);
        return;
    }
    // The first move of the board's win: its source lifted, its target marked, and a press
    // on the target makes the move.
    const LevelMove& first = solved.moves.front();
    ASSERT_NE(clicks->SelectedScrew(), nullptr);
    EXPECT_EQ(clicks->SelectedScrew()->Id(), first.from);
    ASSERT_NE(clicks->MarkedScrew(), nullptr);
    EXPECT_EQ(clicks->MarkedScrew()->Id(), first.to);
    EXPECT_TRUE(Screw(first.to)->IsMarked());
    PressScrew(first.to);
    EXPECT_EQ(events.Count("ScrewEventSo.OnNutsTransferred"), 1);
    EXPECT_FALSE(Screw(first.to)->IsMarked());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, HintAdvertisement,
                         ::testing::Values(HintCase{RewardedBehaviour::Watch, true},
                                           HintCase{RewardedBehaviour::CloseEarly, true},
                                           HintCase{RewardedBehaviour::NoFill, false},
                                           HintCase{RewardedBehaviour::FailOpen, false}));

// The tight board played into a loss by its first move, advertisements ready and short.
class LostBoard : public GameFixture {
public:
    void Lose() {
        const FirstMoves moves = Classify(Tight());
        ASSERT_GE(moves.losing.from, 0);
        Boot({Tight()});
        Ads({.rewarded = RewardedBehaviour::Watch, .loadSeconds = 0.1, .watchSeconds = 1});
        TapToStart();
        Move(moves.losing.from, moves.losing.to);
        ASSERT_EQ(events.Count("ScrewEventSo.OnNoMovesLeft"), 1);
    }
};

TEST_F(LostBoard, AHintOnALostBoardSaysSoWithoutAnAdvertisement) {
    ASSERT_NO_FATAL_FAILURE(Lose());
    Click(Find<HintPowerUp>()->hintButton.Get());
    Seconds(2);
    EXPECT_EQ(events.Count("ScrewEventSo.OnNoMovesLeft"), 2);
    EXPECT_EQ(events.Count("AdEventSo.OnRewardedAdShowed"), 0);
    EXPECT_EQ(events.Count("PowerUpEventSo.OnHintPowerUp"), 0);
}

TEST_F(GameFixture, NoHintIsSoldOnceTheTimeHasRunOut) {
    // Level 1 of a career has a countdown (the first has none); at 00:00 no move can be
    // made, so a tap on the hint neither plays an advertisement nor lifts a nut.
    LevelDataSo quick =
        GameFixture::MakeLevel("Q", {{2, 1, 2, 0}, {0, 0, 2, 1}, {1, 0, 1, 2}, {}}, 1, 30);
    Boot({Tight(), quick}, 1);
    Ads({.rewarded = RewardedBehaviour::Watch, .loadSeconds = 0.1, .watchSeconds = 1});
    TapToStart();
    Seconds(32);
    ASSERT_EQ(events.Count("LevelEventSo.OnLevelDurationEnded"), 1);
    Click(Find<HintPowerUp>()->hintButton.Get());
    Seconds(2);
    EXPECT_EQ(events.Count("AdEventSo.OnRewardedAdShowed"), 0);
    EXPECT_EQ(events.Count("PowerUpEventSo.OnHintPowerUp"), 0);
}

// The extra screw gets a lost board out: the notice goes at once, the board is judged again
// with the screw on it (the hint finds a move on it), and the level is won at the same count
// of finished screws as without it, the screw being a spare. Once a level: a second press
// buys nothing.
TEST_F(LostBoard, TheExtraScrewMakesALostBoardWinnableAgain) {
    ASSERT_NO_FATAL_FAILURE(Lose());
    auto* toast = Find<ToastMessageController>();
    ASSERT_GT(toast->canvasGroup->alpha, 0.9f);

    Button* screwButton = Find<AddScrewPowerUp>()->addScrewButton.Get();
    Click(screwButton);
    Seconds(1.2);  // the advertisement; the game's clock stood still under it
    ASSERT_EQ(events.Count("PowerUpEventSo.OnAddScrewPowerUp"), 1);
    Seconds(0.5);
    EXPECT_EQ(toast->canvasGroup->alpha, 0.0f) << "the notice stayed over a board now winnable";
    ScrewController* controller = ScrewController::Instance.Get();
    ASSERT_EQ(controller->allScrewList.size(), 5u);
    SingleScrew* added = controller->ExtraScrew();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->Nuts().empty());
    EXPECT_EQ(added->MaxCapacity(), 4);
    EXPECT_EQ(controller->EmptyScrewCount(), 2);
    auto* checker = Find<NoWayOutChecker>();
    EXPECT_FALSE(checker->Announced());
    ASSERT_NE(checker->Answer(), nullptr);
    EXPECT_EQ(checker->Answer()->status, SolveStatus::Winnable);
    EXPECT_FALSE(screwButton->interactable);

    Click(screwButton);
    Click(Find<HintPowerUp>()->hintButton.Get());
    Seconds(2);
    EXPECT_EQ(events.Count("PowerUpEventSo.OnAddScrewPowerUp"), 1);
    EXPECT_EQ(events.Count("PowerUpEventSo.OnHintPowerUp"), 1);
    EXPECT_EQ(events.Count("ScrewEventSo.OnNoMovesLeft"), 1);

    // Played out from where the hint left it, the new screw taking part where the solver
    // wants it.
    const SingleScrew* lifted = Find<ClickManager>()->SelectedScrew();
    ASSERT_NE(lifted, nullptr);
    PressScrew(lifted->Id());  // puts the hint's nut back
    Seconds(1);
    const SolveResult solved = LevelSolver::Solve(NoWayOutChecker::ReadBoard(*controller, {}));
    ASSERT_EQ(solved.status, SolveStatus::Winnable);
    for (const LevelMove& m : solved.moves)
        Move(controller->allScrewList[static_cast<size_t>(m.from)]->Id(),
             controller->allScrewList[static_cast<size_t>(m.to)]->Id());
    Seconds(1);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelCompleted"), 1);
    EXPECT_EQ(events.Count("ScrewEventSo.OnScrewCompleted"), 3);
}
