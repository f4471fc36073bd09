#pragma once
// What a script can press and see in the level scene, written once. A panel shows in the
// snapshot's `ui` under its class name; a button is what a script's `click` presses, and shows
// in the `ui` under `Component.field`. Every reader is made from the two lists below: the
// script reader's click names (RunnerScript), the snapshot's ui (RunnerSnapshot), where a
// press lands (RunnerControls, RunnerView), the buttons of the built-in player (AutoPlayer),
// and the lists in docs/runner.md, which tests/Runner/RunnerTableTest.cpp holds to the table.
//
// A new panel is one line in TL_RUNNER_PANELS:
//     PANEL(Component, "what it is")
// A new button is one line in TL_RUNNER_BUTTONS:
//     BUTTON(Id, Component, field, "what a press does")
// where Component.field is the component's Ref<Button> and Id names the button in code
// (RunnerButton::Id). The theme shop's item buttons come after them, one per line of the shop's
// own table (Scripts/Shop/ThemeTable.h): a new look brings its button with it. The snapshot
// keeps the lines' order; add new ones at the end. A component
// that no line named before also needs its header included in LevelSceneParts.cpp (the
// compiler asks for it).

#include <array>
#include <cstddef>
#include <string_view>

#include "Scripts/Shop/ThemeTable.h"

// clang-format off
#define TL_RUNNER_PANELS(PANEL) \
    PANEL(LevelCompletedScreen, "the win screen") \
    PANEL(LevelFailScreenController, "the lose screen") \
    PANEL(TimerPopUp, "the time-up pop-up") \
    PANEL(PowerUpController, "the power-up panel") \
    PANEL(TapToStartScreenController, "the tap-to-start screen of a run's first level, and of the level the pause panel's home left") \
    PANEL(SceneTransition, "the fade cover between levels") \
    PANEL(ToastMessageController, "the toast message") \
    PANEL(GameTimerController, "the countdown") \
    PANEL(TutorialHandController, "the hand that points out the first level's first move") \
    PANEL(LevelTipController, "the one-line tip at the start of a level with a new idea") \
    PANEL(DailyCalendarController, "the daily puzzle's calendar, over the start screen") \
    PANEL(ThemeShopController, "the theme shop") \
    PANEL(PauseController, "the pause panel") \
    PANEL(SettingsController, "the settings panel")

#define TL_RUNNER_BUTTONS(BUTTON) \
    BUTTON(LevelCompletedStandard, LevelCompletedScreen, standardButton, "takes the win's reward") \
    BUTTON(LevelCompletedRewarded, LevelCompletedScreen, rewardedButton, "plays a rewarded advertisement for the reward times the meter's figure") \
    BUTTON(LevelFailStandard, LevelFailScreenController, standardButton, "plays the level again") \
    BUTTON(LevelFailRewarded, LevelFailScreenController, rewardedButton, "plays a rewarded advertisement, then the next level") \
    BUTTON(TimerPopUpReward, TimerPopUp, rewardButton, "plays a rewarded advertisement for 30 more seconds") \
    BUTTON(TimerPopUpNoThanks, TimerPopUp, noThxButton, "gives up: the level fails") \
    BUTTON(Rollback, RollbackPowerUp, rollbackButton, "plays a rewarded advertisement, then takes the last move back") \
    BUTTON(RestartLevel, RestartLevelPowerUp, restartLevelButton, "plays a rewarded advertisement, then starts the level again") \
    BUTTON(Haptic, SettingsController, hapticButton, "in the settings: switches haptics off or on (saved)") \
    BUTTON(Hint, HintPowerUp, hintButton, "plays a rewarded advertisement, then lifts a nut and marks where it goes") \
    BUTTON(AddScrew, AddScrewPowerUp, addScrewButton, "plays a rewarded advertisement, then adds an empty screw to the board (once a level)") \
    BUTTON(DailyOpen, DailyCalendarController, dailyButton, "on the start screen: opens the daily puzzle's calendar") \
    BUTTON(DailyPlay, DailyCalendarController, playButton, "plays today's daily puzzle (unusable once today's coins are paid)") \
    BUTTON(DailyClose, DailyCalendarController, closeButton, "closes the calendar") \
    BUTTON(DailyBack, DailyPuzzleController, backButton, "on the lose screen of a daily puzzle: back to the start screen and its calendar") \
    BUTTON(ShopOpen, ThemeShopController, openButton, "opens the theme shop (the start screen's Shop)") \
    BUTTON(ShopClose, ThemeShopController, closeButton, "closes the theme shop") \
    BUTTON(ShopNutSets, ThemeShopController, nutsTabButton, "shows the shop's nut sets") \
    BUTTON(ShopBoards, ThemeShopController, boardsTabButton, "shows the shop's boards") \
    BUTTON(Pause, PauseController, pauseButton, "the top bar's pause: stops the level's clock and covers the board") \
    BUTTON(PauseResume, PauseController, resumeButton, "on the pause panel: plays on") \
    BUTTON(PauseRestart, PauseController, restartButton, "on the pause panel: plays the level again from its start") \
    BUTTON(PauseSettings, PauseController, settingsButton, "on the pause panel: opens the settings") \
    BUTTON(Settings, SettingsController, settingsButton, "the top bar's gear: opens the settings (a level under way pauses first)") \
    BUTTON(SettingsClose, SettingsController, closeButton, "in the settings: closes them (back to the pause panel during a level)") \
    BUTTON(Sound, SettingsController, soundButton, "in the settings: switches sound off or on (saved)") \
    BUTTON(Timer, SettingsController, timerButton, "in the settings: switches the countdown off or on (saved)") \
    BUTTON(Privacy, SettingsController, privacyButton, "in the settings: shows the consent form again; its answer holds for the ad requests from then on. Where the form can't be fetched (offline) the button says so (`AdEventSo.OnPrivacyChoicesUnavailable`) until the next press or the next opening of the settings") \
    BUTTON(Quit, SettingsController, quitButton, "in the settings, where the build can quit (not in a page): quits the game") \
    BUTTON(PauseHome, PauseController, homeButton, "on the pause panel: leaves the level for the start screen, the stored level as it is and no loss counted (a daily puzzle: for its calendar)") \
    BUTTON(SettingsShop, SettingsController, shopButton, "in the settings: opens the theme shop over them (closed, it leaves them open)")
// clang-format on

// After them, the button of each item of the theme shop, a line of its table each
// (Scripts/Shop/ThemeTable.h), named ThemeShopController.itemButtons[<key>] and in code
// RunnerButton::Theme<Id>.
#define TL_RUNNER_THEME_BUTTON_NAME(key) "ThemeShopController.itemButtons[" key "]"

// The buttons by the names code gives them, in the table's order.
enum class RunnerButton {
#define TL_RUNNER_BUTTON_ID(id, component, field, what) id,
    TL_RUNNER_BUTTONS(TL_RUNNER_BUTTON_ID)
#undef TL_RUNNER_BUTTON_ID
#define TL_RUNNER_THEME_BUTTON_ID(id, kind, key, name, about, price, look) Theme##id,
        TL_THEMES(TL_RUNNER_THEME_BUTTON_ID)
#undef TL_RUNNER_THEME_BUTTON_ID
};

struct RunnerTableEntry {
    std::string_view name;  // the ui key; a button's click name
    std::string_view what;  // for the docs
};

class RunnerTable {
public:
    static constexpr RunnerTableEntry Panels[] = {
#define TL_RUNNER_PANEL_ENTRY(component, what) {#component, what},
        TL_RUNNER_PANELS(TL_RUNNER_PANEL_ENTRY)
#undef TL_RUNNER_PANEL_ENTRY
    };
    static constexpr RunnerTableEntry Buttons[] = {
#define TL_RUNNER_BUTTON_ENTRY(id, component, field, what) {#component "." #field, what},
        TL_RUNNER_BUTTONS(TL_RUNNER_BUTTON_ENTRY)
#undef TL_RUNNER_BUTTON_ENTRY
#define TL_RUNNER_THEME_BUTTON_ENTRY(id, kind, key, name, about, price, look) \
    {TL_RUNNER_THEME_BUTTON_NAME(key),                                        \
     name " (" #kind ", " #price " coins): buys it and puts it on, or puts it on once bought"},
            TL_THEMES(TL_RUNNER_THEME_BUTTON_ENTRY)
#undef TL_RUNNER_THEME_BUTTON_ENTRY
    };
    static constexpr size_t PanelCount = std::size(Panels);
    static constexpr size_t ButtonCount = std::size(Buttons);

    // Every button, in the table's order.
    static constexpr std::array<RunnerButton, ButtonCount> AllButtons() {
        std::array<RunnerButton, ButtonCount> all{};
        for (size_t i = 0; i < ButtonCount; ++i) all[i] = static_cast<RunnerButton>(i);
        return all;
    }
    // "TimerPopUp.rewardButton" and the others.
    static constexpr std::string_view ButtonName(RunnerButton button) {
        return Buttons[static_cast<size_t>(button)].name;
    }
};
