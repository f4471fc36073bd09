// The pause and the settings: a pause stands the level still under an opaque panel and
// resumes it where it stood; the window losing focus pauses the same way; there is no pause
// where there is nothing to pause; the settings open over a paused level and their switches
// (the countdown's among them) take effect at once.
#include "Platform/Core/FullScreenCover.h"
#include "Platform/Core/GamePause.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/Camera.h"
#include "Platform/Input/Collider.h"
#include "Platform/Render/UIDrawList.h"
#include "Platform/Services/Services.h"
#include "Platform/Services/SimulatedConsent.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/UI/CanvasPainter.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UIInput.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/ClickManager.h"
#include "Scripts/Managers/PlayerPrefsManager.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "Scripts/UI/PauseController.h"
#include "Scripts/UI/SceneTransition.h"
#include "Scripts/UI/SettingsController.h"
#include "Scripts/UI/TapToStartScreenController.h"
#include "Scripts/UI/Timer/GameTimerController.h"
#include "Scripts/UI/Timer/TimerPopUp.h"
#include "tests/Flow/GameFixture.h"

namespace {
// Two screws to finish, one spare; stored level 2, so the countdown runs.
LevelDataSo Level(int duration) {
    return GameFixture::MakeLevel("A", {{0, 0, 0, 1}, {1, 1, 1, 0}, {}}, 1, duration);
}

// Whether the interface drawn now hides the whole 3D scene under an opaque screen.
bool SceneHidden() {
    UIDrawList list;
    list.Begin(Screen::width(), Screen::height(), nullptr);
    CanvasPainter::Paint(list);
    return list.DropCovered();
}

std::string TimerText() {
    return GameFixture::Find<GameTimerController>()->timerTxt->text;
}
}  // namespace

class PauseTest : public GameFixture {
public:
    PauseController* pause = nullptr;
    SettingsController* settings = nullptr;

    void Start(int duration = 60) {
        Boot({Level(duration)}, 2);
        TapToStart();
        pause = Find<PauseController>();
        settings = Find<SettingsController>();
    }
    bool PanelShown() const { return pause->transform().LocalScale().x == 1.0f; }
};

TEST_F(PauseTest, APauseStandsTheLevelStillUnderAnOpaquePanelAndResumesItWhereItStood) {
    Start();
    ASSERT_FALSE(SceneHidden());
    PressScrew(0);
    PressScrew(2);  // a nut in flight
    Click(pause->pauseButton.Get());
    ASSERT_TRUE(GamePause::Active());
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(SceneHidden()) << "a pause that shows the board lets the player plan for free";
    const SingleNut* flying = Screw(2)->Nuts().back();
    const Vector3 where = flying->transform().Position();
    const double gameTime = Time::time();
    const std::string shown = TimerText();

    Seconds(30);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(TimerText(), shown);
    EXPECT_EQ(flying->transform().Position(), where);
    // A press where a screw stands under the panel (clear of the panel's own buttons).
    bool pressed = false;
    for (int id : {0, 1, 2}) {
        const Vector3 p =
            Camera::main()->WorldToScreenPoint(Screw(id)->GetComponent<Collider>()->WorldCenter());
        if (UIInput::HitTest({p.x, p.y})) continue;
        PressScrew(id);
        pressed = true;
        break;
    }
    ASSERT_TRUE(pressed);
    EXPECT_EQ(Find<ClickManager>()->SelectedScrew(), nullptr);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDurationEnded"), 0);

    Click(pause->resumeButton.Get());
    EXPECT_FALSE(GamePause::Active());
    EXPECT_FALSE(PanelShown());
    Seconds(2);
    EXPECT_GT(Time::time(), gameTime + 1.9);
    EXPECT_NE(flying->transform().Position(), where) << "the nut goes on from where it stood";
    EXPECT_NE(TimerText(), shown);
}

// Offline, the consent form can't be fetched: the press is answered on the button itself, and
// the next try (or the next opening of the settings) asks afresh.
TEST_F(PauseTest, PrivacyChoicesThatCantBeFetchedSaySoOnTheirButtonAndTheNextPressTriesAgain) {
    Start();
    Click(settings->settingsButton.Get());
    ASSERT_TRUE(settings->IsOpen());
    SimulatedConsentConfig& consent = Services::SimulatedConsentService()->Config();
    consent.loadError = FormError{2, "no network"};
    Click(settings->privacyButton.Get());
    Seconds(0.5);
    EXPECT_EQ(events.Count("AdEventSo.OnPrivacyChoicesUnavailable"), 1);
    EXPECT_EQ(settings->privacyTxt->text, SettingsController::PrivacyUnavailableText);
    EXPECT_FALSE(AdManager::Instance->IsConsentFormShowing());

    consent.loadError.reset();
    consent.waitForUser = true;
    Click(settings->privacyButton.Get());
    EXPECT_EQ(settings->privacyTxt->text, SettingsController::PrivacyText);
    Seconds(0.5);
    EXPECT_TRUE(AdManager::Instance->IsConsentFormShowing());
    EXPECT_EQ(events.Count("AdEventSo.OnPrivacyChoicesUnavailable"), 1);
    Services::SimulatedConsentService()->Accept();
    Seconds(0.5);

    consent.loadError = FormError{2, "no network"};
    Click(settings->privacyButton.Get());
    Seconds(0.5);
    ASSERT_EQ(settings->privacyTxt->text, SettingsController::PrivacyUnavailableText);
    Click(settings->closeButton.Get());
    Click(pause->settingsButton.Get());
    EXPECT_EQ(settings->privacyTxt->text, SettingsController::PrivacyText);
}

TEST_F(PauseTest, LosingFocusPausesAndTheReturnFindsThePanelNotARunningClock) {
    Start();
    const double gameTime = Time::time();
    // Away and back between two frames, as a page hidden and shown again quickly.
    engine.SetFocused(false);
    engine.SetFocused(true);
    Frames(1);
    EXPECT_TRUE(pause->IsPaused());
    Seconds(5);
    EXPECT_TRUE(PanelShown());
    EXPECT_LT(Time::time(), gameTime + 0.05);
    Click(pause->resumeButton.Get());
    EXPECT_FALSE(pause->IsPaused());
}

// A level reached through the fade starts under the cover, which takes every press until it
// has faded: a focus loss then pauses once the cover is gone, so that the panel it leaves can
// be answered (under the frozen cover it never could).
TEST_F(PauseTest, AFocusLossWhileTheCoverFadesPausesOnceItHasGone) {
    Start();
    Click(pause->pauseButton.Get());
    Click(pause->restartButton.Get());
    for (int i = 0; i < 600 && events.Count("LevelEventSo.OnLevelStarted") < 2; ++i) Frames(1);
    ASSERT_EQ(events.Count("LevelEventSo.OnLevelStarted"), 2);
    pause = Find<PauseController>();
    Frames(3);  // the cover is still fading
    ASSERT_GT(SceneTransition::Instance->transform().LocalScale().x, 0.0f);
    EXPECT_FALSE(pause->pauseButton->interactable);
    engine.SetFocused(false);
    Frames(1);
    EXPECT_FALSE(pause->IsPaused());
    Seconds(1);
    ASSERT_EQ(SceneTransition::Instance->transform().LocalScale().x, 0.0f);
    EXPECT_TRUE(pause->IsPaused());
    engine.SetFocused(true);
    Frames(1);
    Click(pause->resumeButton.Get());
    EXPECT_FALSE(pause->IsPaused());
}

// Likewise under an advertisement that ends while the player is away: the level it gives back
// pauses rather than running on unattended. A player back before the game shows again finds
// it as they left it.
TEST_F(PauseTest, AFocusLossUnderAnAdvertisementPausesOnceItHasClosed) {
    Start();
    ASSERT_TRUE(AdManager::Instance->ShowRewardedAd(nullptr, nullptr));
    Frames(1);
    ASSERT_TRUE(FullScreenCover::Active());
    engine.SetFocused(false);
    for (int i = 0; i < 60 * 30 && FullScreenCover::Active(); ++i) Frames(1);
    ASSERT_FALSE(FullScreenCover::Active());
    Frames(1);
    EXPECT_TRUE(pause->IsPaused());
    engine.SetFocused(true);
    Click(pause->resumeButton.Get());

    // Away and back while the advertisement is still up: no pause after it.
    for (int i = 0; i < 60 * 5 && !AdManager::Instance->HasRewardedAdReady(); ++i) Frames(1);
    ASSERT_TRUE(AdManager::Instance->ShowRewardedAd(nullptr, nullptr));
    Frames(1);
    ASSERT_TRUE(FullScreenCover::Active());
    engine.SetFocused(false);
    Frames(1);
    engine.SetFocused(true);
    for (int i = 0; i < 60 * 30 && FullScreenCover::Active(); ++i) Frames(1);
    Frames(1);
    EXPECT_FALSE(pause->IsPaused());
}

TEST_F(PauseTest, RestartFromThePausePlaysTheSameLevelAgainForNoAdvertisement) {
    Start();
    Move(0, 2);
    Click(pause->pauseButton.Get());
    Click(pause->restartButton.Get());
    EXPECT_FALSE(GamePause::Active()) << "the fade to the next scene runs";
    Seconds(2);
    EXPECT_EQ(events.Count("UIEventSo.OnRestartLevelButtonClicked"), 1);
    EXPECT_EQ(events.Count("AdEventSo.OnRewardedAdShowed"), 0);
    EXPECT_FALSE(FullScreenCover::Active());
    EXPECT_EQ(PlayerPrefsManager::GetLevel(), 2);
    ASSERT_NE(Find<PauseController>(), pause) << "a new level scene";
    EXPECT_FALSE(Find<PauseController>()->IsPaused());
    EXPECT_EQ(Screw(0)->Nuts().size(), 4u) << "the board from its start";
}

// Home from the pause: the start screen again, as at the start of a run; the stored level is
// kept and no loss is counted, and a press on the screen plays the level from its start.
TEST_F(PauseTest, HomeFromThePauseLeavesForTheStartScreenWithTheLevelKeptAndNoLossCounted) {
    Start();
    Move(0, 2);
    Click(pause->pauseButton.Get());
    EXPECT_EQ(pause->homeTxt->text, PauseController::HomeText);
    Click(pause->homeButton.Get());
    EXPECT_FALSE(GamePause::Active()) << "the fade to the next scene runs";
    Seconds(2);
    EXPECT_EQ(events.Count("UIEventSo.OnHomeButtonClicked"), 1);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelFailed"), 0);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelStarted"), 1) << "it waits on the start screen";
    EXPECT_EQ(PlayerPrefsManager::GetLevel(), 2);
    auto* start = Find<TapToStartScreenController>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->transform().LocalScale().x, 1.0f);
    TapToStart();
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelStarted"), 2);
    EXPECT_EQ(Screw(0)->Nuts().size(), 4u) << "the board from its start";
}

// The gear during a level pauses it first; closing the settings leaves the player on the
// pause panel, and a switch pressed there is stored in that very frame.
TEST_F(PauseTest, TheGearPausesALevelUnderWayAndClosingTheSettingsLeavesThePause) {
    Start();
    Click(settings->settingsButton.Get());
    EXPECT_TRUE(settings->IsOpen());
    EXPECT_TRUE(pause->IsPaused());
    Click(settings->soundButton.Get());
    EXPECT_EQ(PlayerPrefs::GetInt("SoundEffectsStatus", 1), 0);
    EXPECT_FALSE(settings->ShowsSoundOn());
    Click(settings->closeButton.Get());
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_TRUE(PanelShown());
    Click(pause->settingsButton.Get());
    EXPECT_TRUE(settings->IsOpen());
    EXPECT_FALSE(settings->ShowsSoundOn()) << "it reads the stored switch";
    Click(settings->closeButton.Get());
    Click(pause->resumeButton.Get());
    EXPECT_FALSE(pause->IsPaused());
}

// Off during a level, the countdown stops and hides at once and no time-up comes; on again,
// it goes on from the time that was left.
TEST_F(PauseTest, TheTimerSwitchedMidLevelStopsTheCountdownAtOnceAndOnAgainGoesOnFromTheTimeLeft) {
    Start(20);
    Seconds(3);
    auto* timer = Find<GameTimerController>();
    ASSERT_TRUE(timer->IsShown());
    Click(settings->settingsButton.Get());
    Click(settings->timerButton.Get());
    EXPECT_EQ(PlayerPrefs::GetInt("TimerStatus", 1), 0);
    EXPECT_EQ(events.Payloads("UIEventSo.OnTimerStatusChanged"), std::vector<std::string>{"false"});
    EXPECT_FALSE(timer->IsShown());
    EXPECT_FALSE(GameTimerController::LevelHasCountdown());
    const std::string left = TimerText();
    const int seconds = std::stoi(left.substr(left.find(':') + 1));
    Click(settings->closeButton.Get());
    Click(pause->resumeButton.Get());
    Seconds(40);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDurationEnded"), 0);

    Click(settings->settingsButton.Get());
    Click(settings->timerButton.Get());
    EXPECT_TRUE(timer->IsShown());
    EXPECT_EQ(TimerText(), left);
    Click(settings->closeButton.Get());
    Click(pause->resumeButton.Get());
    Seconds(seconds + 1);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDurationEnded"), 1);
}

TEST_F(GameFixture, WithTheTimerOffALevelRunsNoCountdownAndIsPlayedAsBefore) {
    PlayerPrefsManager::SetTimerStatus(false);
    Boot({Level(2)}, 2);
    TapToStart();
    Seconds(5);
    EXPECT_FALSE(Find<GameTimerController>()->IsShown());
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDurationEnded"), 0);
    EXPECT_FALSE(Find<TimerPopUp>()->IsOpen());
    Move(0, 2);
    Move(1, 0);
    Move(2, 1);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelCompleted"), 1);
}

// Where there is nothing to pause, the button is drawn unusable and a press on it does nothing.
enum class NoPause { BeforeTheStart, TimeUp, Won, UnderAnAdvertisement, ConsentForm };

class NoPauseTest : public PauseTest, public ::testing::WithParamInterface<NoPause> {};

std::string NoPauseName(const ::testing::TestParamInfo<NoPause>& info) {
    constexpr const char* names[] = {"BeforeTheStart", "TimeUp", "Won", "UnderAnAdvertisement",
                                     "ConsentForm"};
    return names[static_cast<int>(info.param)];
}

TEST_P(NoPauseTest, ThePauseButtonCantActAndAFocusLossPausesNothing) {
    Boot({Level(GetParam() == NoPause::TimeUp ? 2 : 60)}, 2);
    pause = Find<PauseController>();
    switch (GetParam()) {
        case NoPause::BeforeTheStart:
            Seconds(2);  // the first level of a run waits on its start screen
            break;
        case NoPause::TimeUp:
            TapToStart();
            Seconds(3);
            ASSERT_TRUE(Find<TimerPopUp>()->IsOpen());
            break;
        case NoPause::Won:
            TapToStart();
            Move(0, 2);
            Move(1, 0);
            PressScrew(2);
            PressScrew(1);  // the winning move, its nuts still in flight
            ASSERT_TRUE(ScrewController::BoardIsWon());
            break;
        case NoPause::UnderAnAdvertisement: {
            TapToStart();
            Seconds(1);
            ASSERT_TRUE(AdManager::Instance->ShowRewardedAd(nullptr, nullptr));
            Frames(1);
            ASSERT_TRUE(FullScreenCover::Active());
            break;
        }
        case NoPause::ConsentForm:
            TapToStart();
            Services::SimulatedConsentService()->Config().waitForUser = true;
            ASSERT_TRUE(AdManager::Instance->ShowPrivacyOptionsForm());
            Seconds(0.5);
            ASSERT_TRUE(AdManager::Instance->IsConsentFormShowing());
            break;
    }
    if (!FullScreenCover::Active()) {  // an advertisement's frames run none of the game's
        EXPECT_FALSE(pause->pauseButton->interactable);
    }
    EXPECT_FALSE(pause->Pause());
    engine.SetFocused(false);
    Frames(2);
    EXPECT_FALSE(GamePause::Active());
    EXPECT_FALSE(pause->IsPaused());
}

INSTANTIATE_TEST_SUITE_P(States, NoPauseTest,
                         ::testing::Values(NoPause::BeforeTheStart, NoPause::TimeUp, NoPause::Won,
                                           NoPause::UnderAnAdvertisement, NoPause::ConsentForm),
                         &NoPauseName);
