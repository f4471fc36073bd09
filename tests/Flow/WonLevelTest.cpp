// A won level stays won: from the press of its winning move nothing fails it, the time-up
// pop-up keeps out of its way, and no power-up can throw the win away. And each time-up gets
// its own second before "No thanks" shows.
#include "Platform/UI/Button.h"
#include "Scripts/PowerUps/HintPowerUp.h"
#include "Scripts/PowerUps/RestartLevelPowerUp.h"
#include "Scripts/PowerUps/RollbackPowerUp.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/UI/LevelCompletedScreen.h"
#include "Scripts/UI/Timer/TimerPopUp.h"
#include "tests/Flow/GameFixture.h"

namespace {
// Two moves of two nuts each: 0 -> 1 completes screw 1, then 0 -> 2 completes screw 2 and wins.
LevelDataSo TwoMoves(int duration) {
    return GameFixture::MakeLevel("TwoMoves", {{0, 0, 1, 1}, {1, 1}, {0, 0}}, 1, duration);
}

bool Shown(const Component* c) {
    return c && c->transform().LocalScale().x != 0.0f;
}

class WonLevel : public GameFixture {
public:
    // Plays the first move and returns the frames from its press to its screw's completion:
    // the winning move, as long, takes as many.
    int64_t FirstMove() {
        PressScrew(0);
        PressScrew(1);
        const int64_t pressed = Time::frameCount();
        while (events.Count("ScrewEventSo.OnScrewCompleted") == 0) Frames(1);
        return events.FirstFrame("ScrewEventSo.OnScrewCompleted") - pressed;
    }
    // The winning move, its press in frame `frame`.
    void WinningMoveAt(int64_t frame) {
        while (Time::frameCount() < frame - 2) Frames(1);
        ASSERT_EQ(Time::frameCount(), frame - 2);
        PressScrew(0);
        PressScrew(2);
        ASSERT_EQ(events.Count("ScrewEventSo.OnNutsTransferred"), 2);
        ASSERT_EQ(events.LastFrame("ScrewEventSo.OnNutsTransferred"), frame);
    }
};

// The winning move pressed `before` frames ahead of the time-up: its completion lands a few
// frames after "No thanks" would be pressable, or in the time-up frame, or in the frame after.
class WinAgainstTheClock : public WonLevel, public ::testing::WithParamInterface<int> {};

TEST_P(WinAgainstTheClock, NothingFailsTheLevelAndThePopUpStaysAway) {
    const int seconds = 5;
    Boot({TwoMoves(seconds)}, 1);
    Ads({.rewarded = RewardedBehaviour::Watch, .loadSeconds = 0.1, .watchSeconds = 1});
    TapToStart();
    const int64_t timeUp = events.FirstFrame("LevelEventSo.OnLevelStarted") + 2 + 60 * seconds;
    const int64_t moveFrames = FirstMove();
    // Negative: as many frames short of the move's length as that.
    const int before = GetParam() > 0 ? GetParam() : static_cast<int>(moveFrames) + GetParam();
    WinningMoveAt(timeUp - before);

    // "No thanks" pressed in every frame from the time-up on, as a hurried player might.
    auto* popUp = Find<TimerPopUp>();
    while (Time::frameCount() < timeUp) Frames(1);
    for (int i = 0; i < 100; ++i) Click(popUp->noThxButton.Get());
    const int64_t won = events.FirstFrame("LevelEventSo.OnLevelCompleted");
    ASSERT_GT(won, 0);
    EXPECT_EQ(won, timeUp - before + moveFrames);

    // The countdown did not wait for the nuts in flight.
    EXPECT_EQ(events.FirstFrame("LevelEventSo.OnLevelDurationEnded"), timeUp);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelFailed"), 0);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDurationIncreased"), 0);
    EXPECT_FALSE(Shown(popUp));
    Seconds(1.6);
    EXPECT_FALSE(Shown(popUp));
    EXPECT_TRUE(Shown(Find<LevelCompletedScreen>()));
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelCompleted"), 1);
}

INSTANTIATE_TEST_SUITE_P(Presses, WinAgainstTheClock, ::testing::Values(1, 6, 0, -1),
                         [](const auto& info) {
                             const int v = info.param;
                             if (v > 0) return std::to_string(v) + "FramesBeforeTheTimeUp";
                             return v == 0 ? std::string("CompletedInTheTimeUpFrame")
                                           : std::string("CompletedTheFrameAfter");
                         });

// "+30 s" bought in the pop-up's first second: the next time-up still hides "No thanks" for
// its first second, and a press on it then does nothing.
TEST_F(WonLevel, EachTimeUpGetsItsOwnSecondBeforeNoThanks) {
    Boot({TwoMoves(1)}, 1);
    Ads({.rewarded = RewardedBehaviour::Watch, .loadSeconds = 0.1, .watchSeconds = 1});
    TapToStart();
    auto* popUp = Find<TimerPopUp>();
    ASSERT_TRUE(Shown(popUp));
    ASSERT_EQ(popUp->noThxButtonRectTransform->LocalScale().x, 0.0f);
    Click(popUp->rewardButton.Get());
    Seconds(2);
    ASSERT_EQ(events.Count("LevelEventSo.OnLevelDurationIncreased:30"), 1);
    ASSERT_FALSE(Shown(popUp));

    while (events.Count("LevelEventSo.OnLevelDurationEnded") < 2) Frames(1);
    Seconds(0.25);
    EXPECT_TRUE(Shown(popUp));
    EXPECT_EQ(popUp->noThxButtonRectTransform->LocalScale().x, 0.0f);
    Click(popUp->noThxButton.Get());
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelFailed"), 0);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(popUp->noThxButtonRectTransform->LocalScale().x, 1.0f);
}

// From the winning move on, undo, hint and restart are drawn unusable and do nothing: not in
// the frame after the move, not while the last nuts land, not before the win screen.
TEST_F(WonLevel, NoPowerUpTouchesAWonBoard) {
    Boot({TwoMoves(60)}, 1);
    Ads({.rewarded = RewardedBehaviour::Watch, .loadSeconds = 0.1, .watchSeconds = 1});
    TapToStart();
    FirstMove();
    Seconds(0.5);
    Button* buttons[] = {Find<RestartLevelPowerUp>()->restartLevelButton.Get(),
                         Find<RollbackPowerUp>()->rollbackButton.Get(),
                         Find<HintPowerUp>()->hintButton.Get()};
    for (Button* b : buttons) ASSERT_TRUE(b->IsUsable());
    EXPECT_FALSE(ScrewController::BoardIsWon());

    WinningMoveAt(Time::frameCount() + 2);
    EXPECT_TRUE(ScrewController::BoardIsWon());
    for (Button* b : buttons) Click(b);
    for (Button* b : buttons) EXPECT_FALSE(b->IsUsable());
    Seconds(1.2);  // the last nuts have landed: won
    ASSERT_EQ(events.Count("LevelEventSo.OnLevelCompleted"), 1);
    for (Button* b : buttons) Click(b);
    for (Button* b : buttons) EXPECT_FALSE(b->IsUsable());
    Seconds(3);
    EXPECT_EQ(events.Count("PowerUpEventSo.OnRestartLevelPowerUp"), 0);
    EXPECT_EQ(events.Count("PowerUpEventSo.OnRollbackPowerUp"), 0);
    EXPECT_EQ(events.Count("PowerUpEventSo.OnCantRollback"), 0);
    EXPECT_EQ(events.Count("PowerUpEventSo.OnHintPowerUp"), 0);
    EXPECT_EQ(events.Count("AdEventSo.OnRewardedAdShowed"), 0);
    EXPECT_TRUE(Shown(Find<LevelCompletedScreen>()));
}

}  // namespace
