// The "no moves left" notice: given once the solver has proved the board lost, within a
// second of the move, never for a board that can still be won or that the search could not
// settle, and taken back by an undo.
#include "Scripts/PowerUps/RollbackPowerUp.h"
#include "Scripts/Screw/NoWayOutChecker.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/UI/ToastMessageController.h"
#include "tests/Flow/GameFixture.h"
#include "tools/levels/LevelSolver.h"

namespace {

// Three colours on four screws, one spare: some first moves keep it winnable, some lose it.
LevelDataSo Tight() { return GameFixture::MakeLevel("T", {{2, 1, 2, 0}, {0, 0, 2, 1}, {1, 0, 1, 2}, {}}, 1, 300); }

struct FirstMoves {
    LevelMove losing{-1, -1, 0}, keeping{-1, -1, 0};
};

// A first move after which the board can't be won and one after which it can, as the solver
// sees them (ids are board indices here).
FirstMoves Classify(const LevelDataSo& level) {
    FirstMoves out;
    const LevelBoard start = LevelBoard::FromRecord(level.screwControllerData);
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
    EXPECT_EQ(toast->toastMessageTxt->text, "No moves left: undo or restart");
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
