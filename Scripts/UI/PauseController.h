#pragma once
// The pause. The button in the top bar stops the level where it stands: the game's clock
// stands still and nothing moves, as under a full-screen advertisement (GamePause.h), and an
// opaque panel covers the board, so that a pause can't be used to plan a move for free. The
// panel resumes, restarts the level (as the lose screen's "Try again" does: the same level,
// free), opens the settings or goes home: a main level is left for the start screen with the
// stored level as it is and no loss counted; the puzzle of the day is left for its calendar,
// as its lose screen's way back does. The window losing focus, or the page being hidden, pauses the
// same way, and the player comes back to the panel rather than to a running clock.
//
// There is nothing to pause before the level has started, while the time-up pop-up waits, on
// an end screen, under an advertisement or the consent form, or once the level is being left;
// the button is drawn unusable then. Nor while the cover of the way in still fades, since it
// takes every press and would leave the panel unanswerable: a focus loss then pauses once the
// cover has gone. A focus loss under an advertisement pauses once it has closed, unless the
// player was back before that. The panel is hidden at scale zero.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"

class DailyEventSo;
class GameTimerController;
class LevelEventSo;
class PowerUpEventSo;
class SettingsController;
class UIEventSo;

class PauseController : public Component {
public:
    LevelEventSo* levelEventSo = nullptr;
    UIEventSo* uiEventSo = nullptr;
    PowerUpEventSo* powerUpEventSo = nullptr;
    DailyEventSo* dailyEventSo = nullptr;
    Ref<Button> pauseButton;  // in the top bar
    Ref<Button> resumeButton;
    Ref<Button> restartButton;
    Ref<Button> settingsButton;
    Ref<Button> homeButton;
    Ref<SettingsController> settingsController;
    // What the panel says of the level it hides: its number (the top bar's label) and the time
    // left on the countdown, if it runs one.
    Ref<Text> levelTxt;
    Ref<GameTimerController> timer;
    Ref<Text> levelNoteTxt;
    Ref<Text> timeNoteTxt;
    Ref<Text> homeTxt;  // the home button's label: where it goes

    static constexpr const char* HomeText = "Home";
    static constexpr const char* BackToCalendarText = "Back to calendar";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    bool IsPaused() const { return _paused; }
    // Whether the settings may open now: not over the time-up pop-up, an end screen, an
    // advertisement, the consent form or the scene's cover, nor once the level is being left.
    bool CanOpenSettings() const;
    // Whether a pause would take now: the settings could open and the level is under way.
    bool CanPause() const;
    // Pauses and shows the panel; false when there is nothing to pause now.
    bool Pause();
    void Resume();

private:
    void OnPauseButtonClicked();
    void OnResumeButtonClicked();
    void OnRestartButtonClicked();
    void OnSettingsButtonClicked();
    void OnHomeButtonClicked();
    void LevelEventSo_OnLevelStarted();
    void LevelEventSo_OnLevelDurationEnded();
    void LevelEventSo_OnLevelDurationIncreased(int seconds);
    void LevelEventSo_OnLevelCompleted(int reward);
    void LevelEventSo_OnLevelFailed();
    void Leaving();
    void Show(bool shown);
    void WriteNotes();
    // The panel's restart and home: its buttons dead, the pause over, the level left under it.
    void LeaveFromPanel();
    void SetPanelButtons(bool on);

    bool _paused = false;
    bool _started = false;
    bool _timeUp = false;  // from the time-up until time is added
    bool _ended = false;
    bool _leaving = false;
    // The window lost focus under the way in's cover or an advertisement: the pause comes once
    // it can.
    bool _pauseOnceUncovered = false;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
