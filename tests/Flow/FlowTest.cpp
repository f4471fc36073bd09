// Boot, the start screen, the cover, and the flows that leave a level.
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Scripts/Data/SceneTransitionData.h"
#include "Scripts/Data/TapToStartData.h"
#include "Scripts/Managers/ClickManager.h"
#include "Scripts/UI/LevelCompletedScreen.h"
#include "Scripts/UI/LevelFailScreenController.h"
#include "Scripts/UI/SceneTransition.h"
#include "Scripts/UI/TapToStartScreenController.h"
#include "Scripts/UI/Timer/TimerPopUp.h"
#include "tests/Flow/GameFixture.h"

namespace {
// Two moves and a third solve it: 3 screws, 1 spare.
LevelDataSo Easy(const std::string& name, int duration = 60) {
    return GameFixture::MakeLevel(name, {{0, 0, 0, 1}, {1, 1, 1, 0}, {}}, 1, duration);
}
}  // namespace

TEST_F(GameFixture, TheFirstLevelWaitsBehindTheStartScreenForAPress) {
    Boot({Easy("A")});
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 1);
    Frames(1);  // the level scene's second frame
    auto* start = Find<TapToStartScreenController>();
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(
        SharedAssets::Get<TapToStartData>().IsFirstTime);  // turns false when the screen opens
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDataSelected:\"A\""), 1);
    EXPECT_EQ(SceneTransition::Instance->transform().LocalScale().x, 0.0f);  // no cover
    Seconds(3);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelStarted"), 0);

    Tap(540, 900);
    const int64_t press = Time::frameCount();
    Tap(540, 900);  // a second press during the fade changes nothing
    Seconds(1);
    EXPECT_EQ(events.Count("UIEventSo.OnTapToStartClicked"), 1);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelStarted"), 1);
    EXPECT_EQ(events.FirstFrame("UIEventSo.OnTapToStartClicked"), press + 18);
    EXPECT_EQ(events.FirstFrame("LevelEventSo.OnLevelStarted"), press + 18);
    EXPECT_LT(events.entries.size(), 1000u);
    EXPECT_FALSE(start->gameObject()->ActiveSelf());
    EXPECT_TRUE(Find<ClickManager>()->CanClick());
}

TEST_F(GameFixture, NextLevelStoresFirstThenFadesAndComesBackThroughTheStartScene) {
    Boot({Easy("A"), Easy("B")});
    TapToStart();
    Move(0, 2);
    Move(1, 0);
    Move(1, 2);
    ASSERT_EQ(events.Count("LevelEventSo.OnLevelCompleted"), 1);
    auto* win = Find<LevelCompletedScreen>();
    Seconds(4.5);  // the standard button has grown
    Click(win->standardButton.Get());
    const int64_t click = Time::frameCount();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);  // stored before the wait
    EXPECT_EQ(events.Count("UIEventSo.OnMoneyAdded"), 1);
    // 2000 ms, then the 0.3 s fade; scene 0 a frame later, scene 1 the frame after.
    int64_t scene0 = -1;
    for (int i = 0; i < 400 && SceneManager::GetActiveSceneIndex() != 0; ++i) Frames(1);
    scene0 = Time::frameCount();
    EXPECT_GE(scene0, click + 138);
    EXPECT_LE(scene0, click + 141);
    EXPECT_TRUE(SharedAssets::Get<SceneTransitionData>().transitionStarted);
    Frames(2);
    ASSERT_EQ(SceneManager::GetActiveSceneIndex(), 1);
    // The new cover starts opaque and fades out over 0.75 s, then hides.
    SceneTransition* cover = SceneTransition::Instance.Get();
    EXPECT_EQ(cover->transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(cover->canvasGroup->alpha, 1.0f);
    // The later level starts by itself in the scene's second frame.
    int startsBefore = events.Count("LevelEventSo.OnLevelStarted");
    Frames(1);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelStarted"), startsBefore + 1);
    EXPECT_EQ(events.Count("UIEventSo.OnTapToStartClicked"), 1);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDataSelected:\"B\""), 1);
    Seconds(0.8);
    EXPECT_EQ(cover->transform().LocalScale().x, 0.0f);
    EXPECT_FALSE(SharedAssets::Get<SceneTransitionData>().transitionStarted);
    // One bootstrap is left however many times the start scene ran.
    int bootstraps = 0;
    for (GameObject* o : World::AllObjects())
        if (o->name == "ManagerLayer") ++bootstraps;
    EXPECT_EQ(bootstraps, 1);
}

// Lets the time run out at stored level 3, declines more time and presses a lose-screen
// button; answers the stored level once the flow has gone back to the start scene.
class RestartFlows : public GameFixture {
public:
    int FailAndChoose(bool rewarded) {
        Boot({Easy("A", 1)}, 3);
        Ads({.rewarded = RewardedBehaviour::Watch, .loadSeconds = 0.1, .watchSeconds = 1});
        TapToStart();
        // The 1 s countdown ran out while the board appeared: the pop-up is open.
        auto* popUp = Find<TimerPopUp>();
        EXPECT_TRUE(popUp->IsOpen());
        Seconds(1.5);  // the no-thanks button has grown
        Click(popUp->noThxButton.Get());
        EXPECT_EQ(events.Count("LevelEventSo.OnLevelFailed"), 1);
        auto* lose = Find<LevelFailScreenController>();
        Seconds(2.5);  // both buttons have grown
        Click(rewarded ? lose->rewardedButton.Get() : lose->standardButton.Get());
        const int64_t pressed = Time::frameCount();
        for (int i = 0; i < 400 && SceneManager::GetActiveSceneIndex() != 0; ++i) Frames(1);
        EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 0);
        // No 2000 ms wait: the 0.3 s fade (after the advertisement, when rewarded).
        EXPECT_LE(Time::frameCount() - pressed, rewarded ? 20 + 70 : 20);
        return PlayerPrefs::GetInt("Level");
    }
};

TEST_F(RestartFlows, RestartReplaysTheLevel) {
    EXPECT_EQ(FailAndChoose(false), 3);
}
TEST_F(RestartFlows, RewardedRestartSkipsIt) {
    EXPECT_EQ(FailAndChoose(true), 4);
    EXPECT_EQ(events.Count("UIEventSo.OnRewardedRestartLevelButtonClicked"), 1);
}
