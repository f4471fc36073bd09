// The money counter, the toasts, the confetti, the banner strip and the sounds.
#include <algorithm>

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Services/Haptics.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/UI/RectTransform.h"
#include "Scripts/ConfettieController.h"
#include "Scripts/Data/AdEventSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/Managers/PlayerPrefsManager.h"
#include "Scripts/Screw/SingleScrew.h"
#include "Scripts/UI/BannerArea.h"
#include "Scripts/UI/LevelFailScreenController.h"
#include "Scripts/UI/MoneyCounterController.h"
#include "Scripts/UI/PauseController.h"
#include "Scripts/UI/SettingsController.h"
#include "Scripts/UI/Timer/TimerPopUp.h"
#include "Scripts/UI/ToastMessageController.h"
#include "tests/Flow/GameFixture.h"

namespace {
LevelDataSo Easy() {
    return GameFixture::MakeLevel("A", {{0, 0, 0, 1}, {1, 1, 1, 0}, {}}, 1, 60);
}
}  // namespace

// The unit follows from the amount before rounding: 999999 is below a million, so it becomes
// 999.999 thousands and rounds to "1000.00K", not "1.00M". Below 1000 there are no decimals and no
// letter.
TEST(MoneyCounterController, ShortForms) {
    const std::pair<float, const char*> cases[] = {{0, "0"},
                                                   {999, "999"},
                                                   {1000, "1.00K"},
                                                   {12500, "12.50K"},
                                                   {999999, "1000.00K"},
                                                   {1234567, "1.23M"},
                                                   {2500000000.0f, "2.50B"}};
    for (auto [money, text] : cases)
        EXPECT_EQ(MoneyCounterController::GetMoneyText(money), text) << money;
}

TEST_F(GameFixture, EarnedMoneyArrivesInThirtyCoinsAndAddsExactlyTheAmount) {
    // The amount the screen showed is what the balance gains, the remainder of the
    // division by 30 included (it lands with the last coin). The store takes it whole at
    // once, so that a program ending mid-flight keeps it; only the label climbs.
    for (int amount : {3000, 524, 20}) {
        SCOPED_TRACE(amount);
        PlayerPrefs::DeleteKey("Money");
        // The content pointer is null only in the first pass, so the game boots once and the later
        // amounts fly with the same counter and coin pool.
        if (!content) {
            Boot({Easy()});
            TapToStart();
        }
        auto* counter = Find<MoneyCounterController>();
        PlayerPrefs::SetFloat("Money", 1000);
        int taps = Haptics::VibrationCount();
        SharedAssets::Get<UIEventSo>().InvokeMoneyAdded(amount);
        // The whole amount must be stored within these twelve frames; the repeated check after 2 s
        // more shows that the landing coins do not add it to the balance again.
        Seconds(0.2);
        EXPECT_EQ(PlayerPrefs::GetFloat("Money"), 1000.0f + static_cast<float>(amount));
        Seconds(2);
        EXPECT_EQ(PlayerPrefs::GetFloat("Money"), 1000.0f + static_cast<float>(amount));
        EXPECT_EQ(counter->moneyTxt->text,
                  MoneyCounterController::GetMoneyText(1000.0f + static_cast<float>(amount)));
        // The number of taps does not depend on the amount: 3000 splits into 100 a coin, 524 into
        // 17 with 14 left over, and 20 into 0 with 20 left over.
        EXPECT_EQ(Haptics::VibrationCount() - taps, 30);
        for (const auto& coin : counter->MoneyPool()) {
            EXPECT_EQ(coin->transform().LocalScale().x, 0.0f);  // every coin landed and hid
            EXPECT_GE(coin->anchoredPosition.x, -200.0f);
            EXPECT_LT(coin->anchoredPosition.x, 200.0f);
        }
    }
}

TEST_F(GameFixture, WithNoIconToFlyToTheLabelTakesTheEarnedMoneyAtOnce) {
    Boot({Easy()});
    TapToStart();
    auto* counter = Find<MoneyCounterController>();
    // Cleared after the boot and before the event, so the counter is already set up when it has to
    // handle an amount without a target for the coins.
    counter->moneyImgRectTransform = nullptr;
    PlayerPrefs::SetFloat("Money", 1000);
    SharedAssets::Get<UIEventSo>().InvokeMoneyAdded(524);
    Seconds(2);
    EXPECT_EQ(PlayerPrefs::GetFloat("Money"), 1524.0f);
    EXPECT_EQ(counter->moneyTxt->text, MoneyCounterController::GetMoneyText(1524.0f));
}

TEST_F(GameFixture, ASecondToastReplacesTheTextAndFadesWithTheFirstOnesWait) {
    Boot({Easy()});
    TapToStart();
    auto* toast = Find<ToastMessageController>();
    auto& ads = SharedAssets::Get<AdEventSo>();
    ads.InvokeRewardedAdNotReady();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1.0f);
    // This call sets the new text and alpha 0 at once but leaves the running wait alone. If the
    // second toast waited a full second of its own, it would still be opaque 1.3 s after the first
    // began, where the last alpha check expects 0.
    toast->SetTextAndShow("second");
    EXPECT_EQ(toast->toastMessageTxt->text, "second");
    EXPECT_EQ(toast->canvasGroup->alpha, 0.0f);
    Seconds(0.5);  // 1.0 s after the first began: the first one's wait ends, the fade starts
    EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1.0f);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(toast->toastMessageTxt->text, "second");
}

TEST_F(GameFixture, ConfettiPlaysItsEffectsOneEvery150Ms) {
    Boot({Easy()});
    TapToStart();
    SharedAssets::Get<LevelEventSo>().InvokeOnLevelCompleted(100);
    const int64_t completed = Time::TimeNs();
    Seconds(1);
    auto* confetti = Find<ConfettieController>();
    ASSERT_EQ(confetti->particles.size(), 4u);
    // The starts are compared in whole frame steps: 0, 9, 18 and 27. The added 1000 ns keeps a
    // start that falls a few nanoseconds short of a step from being cut down to the previous one
    // by the integer division.
    for (size_t k = 0; k < 4; ++k) {
        ParticleSystem* effect = confetti->particles[k].Get();
        EXPECT_EQ(effect->PlayCount(), 1);
        // 150 ms waits end at the first frame at or after them: 9 frames each.
        EXPECT_EQ((effect->StartedAtNs() - completed + 1000) / Time::FixedStepNs,
                  static_cast<int64_t>(9 * k));
        for (auto* child : effect->gameObject()->GetComponentsInChildren<ParticleSystem>())
            EXPECT_EQ(child->PlayCount(), 1);
    }
}

namespace {
std::vector<std::string> g_heard;
void Heard(const AudioClip& clip) {
    g_heard.push_back(clip.name);
}
int HeardCount(const std::string& name) {
    return static_cast<int>(std::count(g_heard.begin(), g_heard.end(), name));
}
}  // namespace

// Each moment that matters sounds by its own name: a refused move, a press on a button, a
// finished screw (the one that wins rings with the win instead), the win.
TEST_F(GameFixture, ARefusalAPressAFinishedScrewAndTheWinEachSoundTheirOwnSound) {
    g_heard.clear();
    AudioBackend::SetPlayListener(&Heard);
    Boot({Easy()});
    TapToStart();
    PressScrew(0);
    PressScrew(1);  // full: it refuses the nut
    EXPECT_EQ(HeardCount("refusedMoveSound"), 1);
    auto* pause = Find<PauseController>();
    Click(pause->pauseButton.Get());
    Click(pause->resumeButton.Get());
    EXPECT_EQ(HeardCount("buttonClickSound"), 2);
    Move(0, 2);
    Move(1, 0);
    EXPECT_EQ(HeardCount("screwCompletedSound"), 1);
    EXPECT_EQ(HeardCount("winSound"), 0);
    Move(2, 1);
    EXPECT_EQ(HeardCount("screwCompletedSound"), 1);
    EXPECT_EQ(HeardCount("winSound"), 1);
    EXPECT_EQ(HeardCount("loseSound"), 0);
}

// The loss sounds when the level fails; with the sound switched off, nothing at all plays,
// from the next level scene on as at once.
TEST_F(GameFixture, TheLossHasItsSoundAndTheSoundSwitchSilencesEverySound) {
    g_heard.clear();
    AudioBackend::SetPlayListener(&Heard);
    Boot({GameFixture::MakeLevel("A", {{0, 0, 0, 1}, {1, 1, 1, 0}, {}}, 1, 8)}, 2);
    TapToStart();
    Seconds(8);
    auto* popUp = Find<TimerPopUp>();
    Click(popUp->noThxButton.Get());
    EXPECT_EQ(HeardCount("loseSound"), 1);

    Seconds(3);  // the lose screen's buttons have grown
    Click(Find<LevelFailScreenController>()->standardButton.Get());  // the level again
    Seconds(1.5);                                                    // the cover has faded out
    auto* settings = Find<SettingsController>();
    Click(settings->settingsButton.Get());
    Click(settings->soundButton.Get());
    EXPECT_FALSE(PlayerPrefsManager::GetSoundEffectsStatus());
    Click(settings->closeButton.Get());
    g_heard.clear();
    Click(Find<PauseController>()->resumeButton.Get());
    Seconds(1.5);  // every nut has appeared
    PressScrew(0);
    PressScrew(1);
    Move(0, 2);
    Move(1, 0);
    EXPECT_TRUE(Screw(0)->IsCompleted());
    EXPECT_EQ(g_heard, std::vector<std::string>{});
}

TEST(BannerArea, HeightIsSixtyTwoDensityPixelsRoundedHalfToEven) {
    Engine engine;  // the screen is the engine's
    // Each row holds the dpi, the Android height and the iOS height. At 440 dpi, 62 * 440 / 160 =
    // 170.5 goes to the even 170, and 54 * 440 / 160 = 148.5 goes to 148; rounding half up would
    // give 171 and 149.
    const std::tuple<float, float, int> cases[] = {
        {160, 62, 54}, {440, 170, 148}, {120, 46, 40}, {0, 0, 0}};
    for (auto [dpi, android, ios] : cases) {
        Screen::Set(1080, 1920, dpi);
        EXPECT_EQ(BannerArea::CalculateBannerHeightAndroid(), android) << dpi;
        EXPECT_EQ(BannerArea::CalculateBannerHeightIos(), ios) << dpi;
    }
}

// Where the device cannot vibrate (a browser without the vibration API) the haptics switch is
// not offered, and the stored choice stays as it was for a device that can; where it can, the
// switch is there.
class HapticsSwitch : public GameFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(HapticsSwitch, IsOfferedOnlyWhereTheDeviceCanVibrate) {
    struct Motor : HapticsBackend {
        bool can;
        explicit Motor(bool can) : can(can) {}
        void Vibrate(HapticPreset) override {}
        void Stop() override {}
        bool CanVibrate() const override { return can; }
    };
    const bool can = GetParam();
    Haptics::Install(std::make_unique<Motor>(can));
    PlayerPrefs::SetInt("HapticStatus", 0);
    Boot({Easy()});
    auto* settings = Find<SettingsController>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->hapticButton->gameObject()->ActiveInHierarchy(), can);
    // The timer's row closes up into the place the haptics' would have: its top where that
    // one's is.
    auto topOf = [](Button* b) {
        const auto* row = b->transform().Parent()->gameObject()->GetComponent<RectTransform>();
        return row->anchoredPosition.y + 0.5f * row->sizeDelta.y;
    };
    EXPECT_EQ(topOf(settings->timerButton.Get()) == topOf(settings->hapticButton.Get()), !can);
    TapToStart();
    EXPECT_EQ(PlayerPrefs::GetInt("HapticStatus"), 0);
    EXPECT_FALSE(Haptics::IsHapticsActive());
}

INSTANTIATE_TEST_SUITE_P(Devices, HapticsSwitch, ::testing::Bool(), [](const auto& info) {
    return info.param ? "Vibrates" : "CannotVibrate";
});
