// The extra screw arrives on a board in play: it waits for nuts still flying (their motions
// aim at points of the world, and the row it joins slides), presses wait while the board
// makes room, every nut ends on its own screw, and moves onto the new screw are undone as
// any others.
#include "Platform/UI/Button.h"
#include "Scripts/Managers/ClickManager.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/PowerUps/AddScrewPowerUp.h"
#include "Scripts/PowerUps/RollbackPowerUp.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "tests/Flow/GameFixture.h"

namespace {
// Five behind (ids 0 to 4), two in front (5, 6: the short row, which the new screw joins, so
// it slides).
LevelDataSo TwoRows() {
    return GameFixture::MakeLevel(
        "R", {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 1, 2}, {0, 3}, {1, 3}, {}}, 1, 300);
}

// Every nut of every screw stands in its own slot, right over the screw.
void ExpectNutsInTheirSlots(const std::string& when) {
    for (const SingleScrew* screw : ScrewController::Instance->allScrewList) {
        const Vector3 start = screw->nutStartPoint->Position();
        for (size_t i = 0; i < screw->Nuts().size(); ++i) {
            const Vector3 at = screw->Nuts()[i]->transform().Position();
            const Vector3 slot = start + Vector3(0, screw->nutOffset * static_cast<float>(i), 0);
            EXPECT_LT(glm::distance(at, slot), 1e-3f)
                << when << ": screw " << screw->Id() << ", nut " << i;
        }
    }
}
}  // namespace

TEST_F(GameFixture, TheExtraScrewWaitsForNutsInFlightAndPressesWaitForTheBoard) {
    Boot({TwoRows()});
    Ads({.rewarded = RewardedBehaviour::Watch, .loadSeconds = 0.1, .watchSeconds = 1});
    TapToStart();
    ScrewController* controller = ScrewController::Instance.Get();
    const Vector3 frontBefore = Screw(6)->transform().Position();

    // A nut jumps onto the front row, and the screw is bought while it flies: the
    // advertisement stands the game still, so it is still flying when the screw is owed.
    PressScrew(0);
    PressScrew(5);  // a 3 onto a 3
    Click(Find<AddScrewPowerUp>()->addScrewButton.Get());
    for (int i = 0; i < 120 && events.Count("PowerUpEventSo.OnAddScrewPowerUp") == 0; ++i)
        Frames(1);
    ASSERT_EQ(events.Count("PowerUpEventSo.OnAddScrewPowerUp"), 1);
    Frames(1);
    EXPECT_EQ(controller->allScrewList.size(), 7u) << "placed under a nut still in the air";
    EXPECT_TRUE(controller->IsRearranging());

    // A press now is held: nothing is lifted.
    PressScrew(1);
    EXPECT_EQ(Find<ClickManager>()->SelectedScrew(), nullptr);

    Seconds(2);
    ASSERT_EQ(controller->allScrewList.size(), 8u);
    EXPECT_FALSE(controller->IsRearranging());
    EXPECT_LT(Screw(6)->transform().Position().x, frontBefore.x) << "the short row made room";
    ExpectNutsInTheirSlots("once the screw stands");

    // Onto the new screw and back by the undo.
    const int added = controller->ExtraScrew()->Id();
    Move(4, added);
    ASSERT_EQ(Screw(added)->Nuts().size(), 1u);
    Click(Find<RollbackPowerUp>()->rollbackButton.Get());
    Seconds(3);
    EXPECT_EQ(events.Count("PowerUpEventSo.OnRollbackPowerUp"), 1);
    EXPECT_TRUE(Screw(added)->Nuts().empty());
    EXPECT_EQ(Screw(4)->Nuts().size(), 2u);  // {0, 3} again
    ExpectNutsInTheirSlots("after the undo");
}
