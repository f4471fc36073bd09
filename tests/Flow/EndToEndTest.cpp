// A fresh install's first three levels, played through real presses: the start screen, a
// win taken plainly, a win taken with the rewarded advertisement, and a time-up answered
// both ways (more time, then giving up and trying again).
#include "Platform/Core/SceneManager.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Scripts/UI/LevelCompletedScreen.h"
#include "Scripts/UI/LevelFailScreenController.h"
#include "Scripts/UI/RewardSystem/RewardSystemController.h"
#include "Scripts/UI/Timer/TimerPopUp.h"
#include "tests/Flow/GameFixture.h"

namespace {
LevelDataSo Solvable(const std::string& name, int duration) {
    return GameFixture::MakeLevel(name, {{0, 0, 0, 1}, {1, 1, 1, 0}, {}}, 1, duration);
}
}  // namespace

class EndToEnd : public GameFixture {
public:
    void Solve() {
        Move(0, 2);
        Move(1, 0);
        Move(1, 2);
        ASSERT_EQ(events.Count("LevelEventSo.OnLevelCompleted"), ++_wins);
    }
    int LastReward() { return std::stoi(events.Payloads("LevelEventSo.OnLevelCompleted").back()); }
    // Runs until the next level scene has started by itself.
    void NextLevelScene() {
        const int starts = events.Count("LevelEventSo.OnLevelStarted");
        for (int i = 0; i < 900 && events.Count("LevelEventSo.OnLevelStarted") == starts; ++i)
            Frames(1);
        ASSERT_EQ(events.Count("LevelEventSo.OnLevelStarted"), starts + 1);
        Seconds(1.5);  // the board has appeared
    }

private:
    int _wins = 0;
};

TEST_F(EndToEnd, AFreshInstallsFirstThreeLevels) {
    Boot({Solvable("L0", 60), Solvable("L1", 60), Solvable("L2", 3)});
    Ads({.rewarded = RewardedBehaviour::Watch,
         .interstitial = InterstitialBehaviour::NoFill,
         .loadSeconds = 0.1,
         .watchSeconds = 1});
    EXPECT_EQ(PlayerPrefs::GetInt("Level", -1), -1);  // nothing stored yet

    // Level 0: the start screen, then a win taken plainly.
    TapToStart();
    Solve();
    const int reward0 = LastReward();
    Seconds(4.5);
    Click(Find<LevelCompletedScreen>()->standardButton.Get());
    Seconds(1.5);  // the coins land before the fade
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("Money"), static_cast<float>(reward0));

    // Level 1: no start screen; a win taken with the rewarded advertisement.
    NextLevelScene();
    Solve();
    const int reward1 = LastReward();
    Seconds(3.2);
    auto* win = Find<LevelCompletedScreen>();
    Click(win->rewardedButton.Get());
    const int multiplier = win->rewardSystemController->CurMultiplier();
    Seconds(3.5);  // the advertisement, the count-up, the coins
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("Money"),
              static_cast<float>(reward0 + 2 * reward1 * multiplier));

    // Level 2: the time runs out; more time; it runs out again; give up; try again.
    NextLevelScene();
    Seconds(2);
    auto* popUp = Find<TimerPopUp>();
    ASSERT_TRUE(popUp->IsOpen());
    Click(popUp->rewardButton.Get());
    Seconds(1.2);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDurationIncreased:30"), 1);
    Seconds(31);
    ASSERT_TRUE(popUp->IsOpen());
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDurationEnded"), 2);
    Click(popUp->noThxButton.Get());
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelFailed"), 1);
    Seconds(2.5);
    Click(Find<LevelFailScreenController>()->standardButton.Get());
    NextLevelScene();
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDataSelected:\"L2\""), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("Money"),
              static_cast<float>(reward0 + 2 * reward1 * multiplier));
}
