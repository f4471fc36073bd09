// The countdown, the time-up pop-up, the power-ups and the two end screens.
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/PowerUps/RestartLevelPowerUp.h"
#include "Scripts/PowerUps/RollbackPowerUp.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "Scripts/UI/LevelCompletedScreen.h"
#include "Scripts/UI/LevelFailScreenController.h"
#include "Scripts/UI/LevelNumberController.h"
#include "Scripts/UI/RewardSystem/RewardSystemController.h"
#include "Scripts/UI/Timer/GameTimerController.h"
#include "Scripts/UI/Timer/TimerPopUp.h"
#include "Scripts/UI/ToastMessageController.h"
#include "tests/Flow/GameFixture.h"

namespace {
// Screw 0 carries a single 1 on top of three 0s and screw 1 the reverse, the last number being the
// top nut. Three moves win it: 0 to 2 takes the 1 away, 1 to 0 completes the 0s, and 1 to 2 brings
// the remaining three 1s over. Tests below play exactly this line.
LevelDataSo Easy(const std::string& name, int duration = 60) {
    return GameFixture::MakeLevel(name, {{0, 0, 0, 1}, {1, 1, 1, 0}, {}}, 1, duration);
}
std::string TimerText() {
    return GameFixture::Find<GameTimerController>()->timerTxt->text;
}
std::string ToastText() {
    return GameFixture::Find<ToastMessageController>()->toastMessageTxt->text;
}
}  // namespace

// Minutes don't roll over into hours, so 3600 gives 60:00 and 6000 needs three digits. For -5 the
// division truncates to 0 minutes and the remainder keeps its sign, which is padded to two digits
// after the minus: 00:-05.
TEST(GameTimerController, TextsAreMinutesAndSecondsTruncatingTowardZero) {
    const std::pair<int, const char*> cases[] = {{75, "01:15"},   {30, "00:30"},    {0, "00:00"},
                                                 {3600, "60:00"}, {6000, "100:00"}, {-5, "00:-05"}};
    for (auto [seconds, text] : cases)
        EXPECT_EQ(GameTimerController::ConvertSecondsToMinutesAndSeconds(seconds), text);
}

TEST_F(GameFixture, TheCountdownShowsTwoFramesAfterTheStartAndEndsOnTime) {
    // The second argument is the stored level number, counted from zero. It has to be above 0
    // here, because level 0 runs without a countdown.
    Boot({Easy("A", 90)}, 2);
    Frames(2);
    Tap(540, 900);
    UntilStarted();
    const int64_t start = Time::frameCount();
    auto* timer = Find<GameTimerController>();
    EXPECT_FALSE(timer->IsShown());
    Frames(2);
    EXPECT_TRUE(timer->IsShown());
    EXPECT_EQ(TimerText(), "01:30");
    Seconds(1);
    EXPECT_EQ(TimerText(), "01:29");
    // The frame limit makes a countdown that never ends fail the checks below instead of hanging
    // the test. It leaves room to spare: the end is due 5402 frames after the start.
    while (events.Count("LevelEventSo.OnLevelDurationEnded") == 0 &&
           Time::frameCount() < start + 6000)
        Frames(1);
    EXPECT_EQ(TimerText(), "00:00");
    // Two frames pass before the timer appears, then 90 seconds at 60 frames each. The equality is
    // exact, so one frame of drift in the countdown fails it.
    EXPECT_EQ(Time::frameCount(), start + 2 + 90 * 60);
}

// The last ten seconds turn the digits to the warning colour and swell them on each tick.
TEST_F(GameFixture, TheLastTenSecondsOfTheCountdownChangeColourAndPulse) {
    Boot({Easy("A", 12)}, 2);
    TapToStart();
    auto* timer = Find<GameTimerController>();
    Text* digits = timer->timerTxt.Get();
    const glm::vec4 plain = digits->color;
    EXPECT_NE(plain, GameTimerController::WarningColor);
    while (TimerText() != "00:11") Frames(1);
    EXPECT_EQ(digits->color, plain);
    // The tick to 00:11 is still outside the warning range, so two frames after it the digits must
    // be at rest. The same moment after the tick to 00:10 would show them swollen.
    Frames(2);
    EXPECT_FLOAT_EQ(digits->transform().LocalScale().x, 1.0f);
    while (TimerText() != "00:10") Frames(1);
    EXPECT_EQ(digits->color, GameTimerController::WarningColor);
    Frames(1);
    EXPECT_GT(digits->transform().LocalScale().x, 1.1f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(digits->transform().LocalScale().x, 1.0f);
    // With the frame and the half second above, this is 67 frames after 00:10 appeared. The tick
    // to 00:09 came at frame 60, so the scale is read about 7 frames into the second pulse, before
    // it has settled back to 1.
    Seconds(0.6);
    EXPECT_EQ(TimerText(), "00:09");
    EXPECT_GT(digits->transform().LocalScale().x, 1.05f);
}

// The level lasts 2 seconds and the test waits 5, so a countdown running unseen would still be
// caught by its end event.
TEST_F(GameFixture, TheFirstLevelOfACareerHasNoCountdown) {
    Boot({Easy("A", 2)}, 0);
    TapToStart();
    Seconds(5);
    EXPECT_FALSE(Find<GameTimerController>()->IsShown());
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDurationEnded"), 0);
}

TEST_F(GameFixture, TimeUpPopUpBuysThirtySecondsOrStaysOpenWhenNoTimeWasAdded) {
    Boot({Easy("A", 1)}, 1);
    Ads({.rewarded = RewardedBehaviour::CloseEarly, .loadSeconds = 0.1, .watchSeconds = 1});
    TapToStart();
    auto* popUp = Find<TimerPopUp>();
    // No extra wait is needed: the one-second level has already run out by the time TapToStart
    // returns.
    ASSERT_TRUE(popUp->IsOpen());
    Seconds(1);
    // Closed early: no time, but the pop-up stays with both choices usable.
    Click(popUp->rewardButton.Get());
    // The button is off while the advertisement is up, so a second tap can't ask for another one.
    EXPECT_FALSE(popUp->rewardButton->enabled());
    Seconds(1.5);
    EXPECT_TRUE(popUp->IsOpen());
    EXPECT_TRUE(popUp->rewardButton->enabled());
    EXPECT_TRUE(popUp->noThxButton->enabled());
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDurationIncreased"), 0);
    // Watched: 30 seconds, the countdown again, and the pop-up closes with the advertisement.
    Ads({.rewarded = RewardedBehaviour::Watch, .loadSeconds = 0.1, .watchSeconds = 1});
    Seconds(0.5);
    Click(popUp->rewardButton.Get());
    // Just past the one-second advertisement: late enough for the reward to have arrived, early
    // enough that the new countdown has not yet ticked down from 00:30.
    Seconds(1.1);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDurationIncreased:30"), 1);
    EXPECT_EQ(TimerText(), "00:30");
    // Thirty seconds is above the ten-second limit, so the warning colour left from the first
    // run-out must be gone.
    EXPECT_NE(Find<GameTimerController>()->timerTxt->color, GameTimerController::WarningColor);
    Seconds(0.5);
    EXPECT_FALSE(popUp->IsOpen());
    // Closing also resets the pop-up for its next opening: the reward button is usable again and
    // the no-thanks button is back at zero scale, ready to grow in after its delay.
    EXPECT_TRUE(popUp->rewardButton->enabled());
    EXPECT_EQ(popUp->noThxButtonRectTransform->LocalScale().x, 0.0f);
}

TEST_F(GameFixture, NoAdvertisementReadyLeavesOnlyDeclining) {
    Boot({Easy("A", 1)}, 1);
    Ads({.rewarded = RewardedBehaviour::NoFill});
    TapToStart();
    auto* popUp = Find<TimerPopUp>();
    // The no-thanks button is invisible for the first second and full size at 1.25 s.
    EXPECT_EQ(popUp->noThxButtonRectTransform->LocalScale().x, 0.0f);
    Seconds(1.3);
    EXPECT_FLOAT_EQ(popUp->noThxButtonRectTransform->LocalScale().x, 1.0f);
    Click(popUp->rewardButton.Get());
    EXPECT_EQ(ToastText(), "No rewarded ad available!");
    // Unlike an advertisement closed early, one that was never ready leaves the reward button off
    // until the pop-up has closed.
    EXPECT_FALSE(popUp->rewardButton->enabled());
    EXPECT_TRUE(popUp->noThxButton->enabled());
    Click(popUp->noThxButton.Get());
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelFailed"), 1);
    Seconds(0.5);
    EXPECT_FALSE(popUp->IsOpen());
    EXPECT_TRUE(popUp->rewardButton->enabled());
}

TEST_F(GameFixture, UndoTakesBackAMoveWhenItsAdvertisementCloses) {
    Boot({Easy("A")});
    Ads({.rewarded = RewardedBehaviour::NoFill, .loadSeconds = 0.1});
    TapToStart();
    auto* undo = Find<RollbackPowerUp>();
    Seconds(0.3);                       // the panel has faded in
    Click(undo->rollbackButton.Get());  // nothing to undo yet
    EXPECT_EQ(events.Count("PowerUpEventSo.OnCantRollback"), 1);
    // The empty history is checked before the advertisement: none is ready here either, yet the
    // message is about the rollback.
    EXPECT_EQ(ToastText(), "You can't rollback!");

    Move(0, 2);
    // No advertisement ready: the move stays in the history and can be undone later.
    Click(undo->rollbackButton.Get());
    EXPECT_EQ(ToastText(), "No rewarded ad available!");
    EXPECT_EQ(ScrewController::Instance->nutTransferDataList->size(), 1u);
    // Ready, closed early: undone all the same.
    Ads({.rewarded = RewardedBehaviour::CloseEarly, .loadSeconds = 0.1, .watchSeconds = 1});
    ScrewController::Instance->levelEventSo->InvokeOnLevelStarted();  // the service loads afresh
    Seconds(0.3);
    Click(undo->rollbackButton.Get());
    // The nut stays where it was moved while the advertisement is up. Only its closing puts the
    // nut back, as the count of 4 after the wait shows.
    EXPECT_EQ(Screw(0)->Nuts().size(), 3u);
    Seconds(1);
    EXPECT_EQ(events.Count("PowerUpEventSo.OnRollbackPowerUp"), 1);
    ASSERT_EQ(Screw(0)->Nuts().size(), 4u);
    EXPECT_EQ(Screw(0)->Nuts().back()->Level(), 1);
}

TEST_F(GameFixture, RestartPowerUpRestartsWhenTheAdvertisementCloses) {
    Boot({Easy("A")}, 5);
    Ads({.rewarded = RewardedBehaviour::Watch, .loadSeconds = 0.1, .watchSeconds = 1});
    TapToStart();
    Click(Find<RestartLevelPowerUp>()->restartLevelButton.Get());
    Seconds(1.1);
    EXPECT_EQ(events.Count("PowerUpEventSo.OnRestartLevelPowerUp"), 1);
    // The scene change takes some frames after the event, so it is polled for up to a second
    // rather than expected at once.
    for (int i = 0; i < 60 && SceneManager::GetActiveSceneIndex() != 0; ++i) Frames(1);
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 0);
    // A restart replays the same level, so the stored number must not advance.
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 5);
}

TEST_F(GameFixture, TheWinScreenOpensStepByStepAndTheRewardedPathMultiplies) {
    Boot({Easy("A")}, 1);
    Ads({.rewarded = RewardedBehaviour::CloseEarly, .loadSeconds = 0.1, .watchSeconds = 1});
    TapToStart();
    Move(0, 2);
    Move(1, 0);
    PressScrew(1);
    PressScrew(2);
    const int64_t completed = [&] {
        while (events.Count("LevelEventSo.OnLevelCompleted") == 0) Frames(1);
        return Time::frameCount();
    }();
    int reward = std::stoi(events.Payloads("LevelEventSo.OnLevelCompleted").at(0));
    EXPECT_GE(reward, 200);
    EXPECT_LT(reward, 300);
    auto* win = Find<LevelCompletedScreen>();
    auto atFrame = [&](int64_t f) { Frames(static_cast<int>(completed + f - Time::frameCount())); };
    atFrame(89);
    EXPECT_EQ(win->transform().LocalScale().x, 0.0f);
    atFrame(90);  // 1.5 s
    EXPECT_EQ(win->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(win->rewardText->text, "0");
    atFrame(189);  // 3.15 s: the rewarded button has grown; the count-up shows the reward
    EXPECT_FLOAT_EQ(win->rewardedButton->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(win->standardButton->transform().LocalScale().x, 0.0f);
    EXPECT_EQ(win->rewardText->text, "+" + std::to_string(reward));
    // The meter started at 2.65 s: by 3.15 s two legs have ended and the arrow goes on over
    // the third field: x4 stands.
    EXPECT_EQ(win->rewardSystemController->CurMultiplier(), 4);
    atFrame(264);  // 4.4 s
    EXPECT_FLOAT_EQ(win->standardButton->transform().LocalScale().x, 1.0f);

    // The arrow left stop 0 at 2.65 s; at 4.4 s it is on its way back from stop 7 (1.75 s,
    // seven legs): x2 stands.
    const int multiplier = win->rewardSystemController->CurMultiplier();
    EXPECT_EQ(multiplier, 2);
    Click(win->rewardedButton.Get());
    EXPECT_FALSE(win->standardButton->interactable);
    Seconds(1.5);  // closed early: the payout happens all the same
    EXPECT_EQ(win->rewardText->text, "+" + std::to_string(reward * multiplier));
    EXPECT_EQ(events.Payloads("UIEventSo.OnMoneyAdded"),
              std::vector<std::string>{std::to_string(2 * reward * multiplier)});
    EXPECT_EQ(events.Count("UIEventSo.OnRewardedNextLevelButtonClicked"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
}

TEST_F(GameFixture, TheStandardButtonWaitsForAnInterstitialOnceTheIntervalHasPassed) {
    Boot({Easy("A")}, 1);
    Ads({.interstitial = InterstitialBehaviour::Close, .loadSeconds = 0.1, .watchSeconds = 2});
    TapToStart();
    Seconds(31);  // past the 30 s interval
    Move(0, 2);
    Move(1, 0);
    Move(1, 2);
    auto* win = Find<LevelCompletedScreen>();
    // The standard button reaches full size 4.4 s after completion, so it can be pressed from
    // here.
    Seconds(4.5);
    Click(win->standardButton.Get());
    // The payout is held back while the two-second interstitial is up, and comes only after it
    // closes.
    EXPECT_EQ(events.Count("UIEventSo.OnMoneyAdded"), 0);
    Seconds(2.5);
    EXPECT_EQ(events.Count("UIEventSo.OnMoneyAdded"), 1);
    EXPECT_EQ(events.Count("UIEventSo.OnNextLevelButtonClicked"), 1);
    // The added 1 turns the comparison into "no later than": the money may arrive in the same
    // frame as the next-level event, but not after it.
    EXPECT_LT(events.FirstFrame("UIEventSo.OnMoneyAdded"),
              events.FirstFrame("UIEventSo.OnNextLevelButtonClicked") + 1);
}

TEST_F(GameFixture, ARewardedAdvertisementThatFailsToOpenGivesTheStandardButtonBack) {
    Boot({Easy("A", 1)}, 1);
    Ads({.rewarded = RewardedBehaviour::FailOpen, .loadSeconds = 0.1, .watchSeconds = 1});
    TapToStart();
    auto* popUp = Find<TimerPopUp>();
    // The no-thanks button is full size 1.25 s after the pop-up opens. Declining there is what
    // brings up the fail screen.
    Seconds(1.5);
    Click(popUp->noThxButton.Get());
    auto* lose = Find<LevelFailScreenController>();
    Seconds(2.5);
    Click(lose->rewardedButton.Get());
    EXPECT_FALSE(lose->rewardedButton->interactable);
    Seconds(0.5);
    EXPECT_TRUE(lose->standardButton->interactable);
    // Back too, once the reload (0.1 s) has answered.
    EXPECT_TRUE(lose->rewardedButton->interactable);
    Click(lose->standardButton.Get());
    EXPECT_EQ(events.Count("UIEventSo.OnRestartLevelButtonClicked"), 1);
    // An advertisement that failed to open must not count as a rewarded restart, so only the
    // standard event is raised.
    EXPECT_EQ(events.Count("UIEventSo.OnRewardedRestartLevelButtonClicked"), 0);
}

// The top bar counts levels from one and keeps the number of the level in play while the
// stored number moves on ahead of the next level's scene.
TEST_F(GameFixture, TheLevelNumberIsTheOneInPlayUntilTheNextLevelsSceneComes) {
    const LevelDataSo level = MakeLevel("A", {{0, 0, 0, 1}, {1, 1, 1, 0}, {}}, 1, 60);
    Boot({level}, 2);
    Frames(3);
    EXPECT_EQ(Find<LevelNumberController>()->levelTxt->text, "Level 3");
    // Raising the event directly skips playing and winning the level, as only the stored number
    // and the label matter here.
    SharedAssets::Get<UIEventSo>().InvokeNextLevelButtonClicked();
    Frames(2);
    // The stored number is already 3, which would read as Level 4. The label still says Level 3,
    // so it must not follow the stored value while the old scene is up.
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
    EXPECT_EQ(Find<LevelNumberController>()->levelTxt->text, "Level 3");
    Seconds(4);  // the wait, the fade and the new scene
    EXPECT_EQ(Find<LevelNumberController>()->levelTxt->text, "Level 4");
}
