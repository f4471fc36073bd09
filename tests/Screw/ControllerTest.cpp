#include "Platform/Core/SharedAssets.h"
#include "Platform/Services/Haptics.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "tests/Screw/BoardFixture.h"

using Levels = std::vector<int>;
constexpr int B = 0, R = 1, G = 5, Y = 3;

namespace {
struct Heard {
    std::vector<int> rewards;
    std::vector<int> completed;
    int transfers = 0;
    void OnLevelCompleted(int reward) { rewards.push_back(reward); }
    void OnScrewCompleted(SingleScrew* s) {
        // Subscribers run before the screw marks itself completed.
        EXPECT_FALSE(s->IsCompleted());
        completed.push_back(s->Id());
    }
    void OnTransferred(const std::shared_ptr<NutTransferData>&) { ++transfers; }
};
}  // namespace

TEST_F(BoardFixture, TheLevelCompletesAtScrewsLessSparesWithARewardOfTheCount) {
    // Five screws, two spare: the third completion wins.
    Play({{{B, B, B, R}}, {{R, R, R, B}}, {{G, G, G, Y}}, {{Y, Y, Y, G}}, {{}}}, 2);
    Heard heard;
    const Subscription won =
        SharedAssets::Get<LevelEventSo>().OnLevelCompleted.Subscribe<&Heard::OnLevelCompleted>(
            &heard);
    const Subscription completed =
        SharedAssets::Get<ScrewEventSo>().OnScrewCompleted.Subscribe<&Heard::OnScrewCompleted>(
            &heard);
    auto moveAndLand = [&](int from, int to) {
        Press(from);
        Press(to);
        Seconds(2);
    };
    moveAndLand(0, 4);  // R to the spare
    moveAndLand(1, 0);  // B: screw 0 complete
    EXPECT_EQ(heard.completed, (std::vector<int>{0}));
    EXPECT_TRUE(Screw(0)->IsCompleted());
    moveAndLand(1, 4);  // R: screw 4 is [R, R, R, R]...
    EXPECT_EQ(heard.completed, (std::vector<int>{0, 4}));
    EXPECT_TRUE(heard.rewards.empty());
    int successBefore = Haptics::VibrationCount();
    moveAndLand(2, 1);  // Y onto screw 1, now empty
    moveAndLand(3, 2);  // G: screw 2 complete: the third
    ASSERT_EQ(heard.rewards.size(), 1u);
    EXPECT_GE(heard.rewards[0], 300);
    EXPECT_LT(heard.rewards[0], 450);
    EXPECT_GT(Haptics::VibrationCount(), successBefore);
    // Moving nuts off a screw never completes it; a full screw is judged only after a move onto it.
    EXPECT_FALSE(Screw(3)->IsCompleted());
}

TEST_F(BoardFixture, UndoTakesBackMovesNewestFirstUntilACompletionClearsTheHistory) {
    Play({{{B, R}}, {{G, G, G}}, {{}}, {{G}}}, 1);
    auto& controller = *ScrewController::Instance;
    Heard heard;
    const Subscription moved =
        SharedAssets::Get<ScrewEventSo>().OnNutsTransferred.Subscribe<&Heard::OnTransferred>(
            &heard);
    SingleNut* red = Screw(0)->Nuts().back();
    Press(0);
    Press(2);  // R to the empty screw
    Press(0);
    Press(2);  // the lone B can't go onto R: settles back
    Press(0);
    Press(0);  // select and deselect: no record
    EXPECT_EQ(controller.nutTransferDataList->size(), 1u);
    Press(3);
    Press(2);  // G can't go onto R either
    Press(2);
    Press(0);  // R can't go onto B
    EXPECT_EQ(heard.transfers, 1);

    auto& powerUps = SharedAssets::Get<PowerUpEventSo>();
    auto record = controller.CheckForRollback();
    ASSERT_TRUE(record);
    powerUps.InvokeRollbackPowerUp(record);
    EXPECT_EQ(Stack(0), (Levels{B, R}));
    EXPECT_EQ(Screw(0)->Nuts().back(), red);  // the very same nut
    EXPECT_TRUE(Stack(2).empty());
    EXPECT_EQ(heard.transfers, 1);  // an undo is not recorded
    EXPECT_EQ(controller.CheckForRollback(), nullptr);

    // A move, a completion, then nothing to undo.
    Seconds(2);
    Press(3);
    Press(1);  // G completes screw 1
    Seconds(2);
    EXPECT_TRUE(Screw(1)->IsCompleted());
    EXPECT_EQ(controller.CheckForRollback(), nullptr);
}

TEST_F(BoardFixture, TwoMovesUndoneInTurn) {
    Play({{{B, B}}, {{R, R}}, {{}}, {{}}}, 2);
    auto& controller = *ScrewController::Instance;
    Press(0);
    Press(2);
    Press(1);
    Press(3);
    auto& powerUps = SharedAssets::Get<PowerUpEventSo>();
    powerUps.InvokeRollbackPowerUp(controller.CheckForRollback());
    EXPECT_EQ(Stack(1), (Levels{R, R}));
    EXPECT_EQ(Stack(2), (Levels{B, B}));
    powerUps.InvokeRollbackPowerUp(controller.CheckForRollback());
    EXPECT_EQ(Stack(0), (Levels{B, B}));
    EXPECT_EQ(controller.CheckForRollback(), nullptr);
}

// An undo record the board has moved on from is refused with the toast's event, and the board
// stays as it is: every nut in one stack, none twice.
TEST_F(BoardFixture, AStaleUndoRecordIsRefusedAndLeavesTheBoardAlone) {
    Play({{{B, B}}, {{R, R}}, {{}}, {{}}}, 2);
    auto& controller = *ScrewController::Instance;
    struct Counter {
        int n = 0;
        void Heard() { ++n; }
    } refused;
    auto& powerUps = SharedAssets::Get<PowerUpEventSo>();
    const Subscription heard = powerUps.OnCantRollback.Subscribe<&Counter::Heard>(&refused);
    Press(0);
    Press(2);  // B, B to screw 2: the record
    Seconds(2);
    auto record = controller.CheckForRollback();
    ASSERT_TRUE(record);
    Press(2);
    Press(3);  // and on to screw 3: the record no longer says where they are
    Seconds(2);
    powerUps.InvokeRollbackPowerUp(record);
    Seconds(2);
    EXPECT_EQ(refused.n, 1);
    EXPECT_EQ(Stack(0), Levels{});
    EXPECT_EQ(Stack(1), (Levels{R, R}));
    EXPECT_EQ(Stack(2), Levels{});
    EXPECT_EQ(Stack(3), (Levels{B, B}));
}

// The record was taken while its nut flew; the landing then completed the screw it went to.
// Taking the nut back now would leave a counted screw no longer full: refused, with the toast.
TEST_F(BoardFixture, AnUndoOfAMoveWhoseScrewHasCompletedIsRefusedWithTheToast) {
    Play({{{B, B, B}}, {{R, B}}, {{R}}}, 1);
    struct Counter {
        int n = 0;
        void Heard() { ++n; }
    } refused;
    auto& powerUps = SharedAssets::Get<PowerUpEventSo>();
    const Subscription heard = powerUps.OnCantRollback.Subscribe<&Counter::Heard>(&refused);
    Press(1);
    Press(0);
    auto record = ScrewController::Instance->CheckForRollback();
    ASSERT_TRUE(record);
    Seconds(2);
    ASSERT_TRUE(Screw(0)->IsCompleted());
    powerUps.InvokeRollbackPowerUp(record);
    Seconds(2);
    EXPECT_EQ(refused.n, 1);
    EXPECT_EQ(Stack(0), (Levels{B, B, B, B}));
    EXPECT_EQ(Stack(1), (Levels{R}));
}

TEST_F(BoardFixture, ASecondControllerRemovesItself) {
    Play({{{B}}, {{}}});
    ScrewController* first = ScrewController::Instance.Get();
    auto* second = GameObject::Create("Second");
    second->AddComponent<ScrewController>();
    Frames(1);
    EXPECT_EQ(ScrewController::Instance.Get(), first);
    EXPECT_EQ(World::Find("Second"), nullptr);
}

TEST_F(BoardFixture, CaptureGivesIdsInListOrderAndDefaultCapacity) {
    Play({{{B, R}, 3}, {{G}}, {{}}});
    ScrewControllerData data = ScrewController::Instance->GetScrewControllerData();
    ASSERT_EQ(data.allScrewDataList.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(data.allScrewDataList[static_cast<size_t>(i)].id, i);
        EXPECT_EQ(data.allScrewDataList[static_cast<size_t>(i)].maxCapacity, 4);
    }
    EXPECT_EQ(*data.allScrewDataList[0].nutLevelList, (std::vector<int32_t>{B, R}));
    EXPECT_EQ(data.emptyScrewCount, 0);
}
