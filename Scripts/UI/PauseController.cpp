/*
 * Decides from a handful of flags and outside states whether the level can be paused, and carries
 * the pause from the panel's opening to its end. The level's events set the flags, CanOpenSettings
 * and CanPause combine them with covers, advertisements and the won board, and Update mirrors the
 * answer on the top bar's button. Pause begins the global pause, and Resume, leaving by the panel
 * or destruction ends it. While _paused is set this object owes exactly one GamePause::End, so the
 * flag and the global pause must change together.
 */
#include "Scripts/UI/PauseController.h"

#include "Platform/Core/FullScreenCover.h"
#include "Platform/Core/GamePause.h"
#include "Scripts/Data/DailyEventSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/DailyPuzzleManager.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/UI/SceneTransition.h"
#include "Scripts/UI/SettingsController.h"
#include "Scripts/UI/Timer/GameTimerController.h"

void PauseController::Awake() {
    // Hidden by scale alone, the component stays enabled, and Update can go on keeping the pause
    // button current.
    Show(false);
}

void PauseController::Start() {
    // Buttons, uiEventSo and powerUpEventSo may be absent and are then skipped; levelEventSo is
    // used unchecked below and must be set before Start.
    if (Button* b = pauseButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&PauseController::OnPauseButtonClicked>(this));
    if (Button* b = resumeButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&PauseController::OnResumeButtonClicked>(this));
    if (Button* b = restartButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&PauseController::OnRestartButtonClicked>(this));
    if (Button* b = settingsButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&PauseController::OnSettingsButtonClicked>(this));
    if (Button* b = homeButton.Get())
        _subscriptions.push_back(b->onClick.Subscribe<&PauseController::OnHomeButtonClicked>(this));
    _subscriptions.push_back(
        levelEventSo->OnLevelStarted.Subscribe<&PauseController::LevelEventSo_OnLevelStarted>(
            this));
    _subscriptions.push_back(
        levelEventSo->OnLevelDurationEnded
            .Subscribe<&PauseController::LevelEventSo_OnLevelDurationEnded>(this));
    _subscriptions.push_back(
        levelEventSo->OnLevelDurationIncreased
            .Subscribe<&PauseController::LevelEventSo_OnLevelDurationIncreased>(this));
    _subscriptions.push_back(
        levelEventSo->OnLevelCompleted.Subscribe<&PauseController::LevelEventSo_OnLevelCompleted>(
            this));
    _subscriptions.push_back(
        levelEventSo->OnLevelFailed.Subscribe<&PauseController::LevelEventSo_OnLevelFailed>(this));
    if (uiEventSo)
        _subscriptions.push_back(
            uiEventSo->OnRestartLevelButtonClicked.Subscribe<&PauseController::Leaving>(this));
    if (powerUpEventSo)
        _subscriptions.push_back(
            powerUpEventSo->OnRestartLevelPowerUp.Subscribe<&PauseController::Leaving>(this));
}

void PauseController::Update() {
    // A pause put off by a cover is tried again each frame until CanPause agrees, so it also
    // outlasts a time-up pop-up that ends with added time.
    if (_pauseOnceUncovered && CanPause()) {
        _pauseOnceUncovered = false;
        Pause();
    }
    if (Button* b = pauseButton.Get()) b->interactable = CanPause();
}

void PauseController::OnDestroy() {
    // The level may go while paused (the program quits from the settings): the next one must
    // not start frozen.
    if (_paused) GamePause::End();
}

bool PauseController::CanOpenSettings() const {
    const AdManager* ads = AdManager::Instance.Get();
    // Added time clears _timeUp again, but nothing here clears _ended or _leaving: once either is
    // set, the answer stays false for the life of this object.
    return !_timeUp && !_ended && !_leaving && !ScrewController::BoardIsWon() &&
           !FullScreenCover::Active() && !(ads && ads->IsConsentFormShowing()) &&
           !SceneTransition::Covering();
}

bool PauseController::CanPause() const {
    // _paused is tested here and not in CanOpenSettings, because the settings can be opened from
    // the panel during a pause.
    return _started && !_paused && CanOpenSettings();
}

bool PauseController::Pause() {
    // Refusing a second pause keeps Begin and End in pairs: two Begins would be answered by a
    // single End.
    if (!CanPause()) return false;
    _paused = true;
    GamePause::Begin();
    // Written before the panel appears, so it never shows the notes of an earlier pause.
    WriteNotes();
    Show(true);
    SetPanelButtons(true);
    // Its frames stand still now: the top bar's button is left as the pause finds it.
    if (Button* b = pauseButton.Get()) b->interactable = false;
    return true;
}

void PauseController::Resume() {
    if (!_paused) return;
    // The settings may be open over the panel, and would otherwise stay up over a running level.
    if (SettingsController* settings = settingsController.Get()) settings->Close();
    _paused = false;
    GamePause::End();
    Show(false);
}

void PauseController::OnApplicationPause(bool paused) {
    if (!paused) {
        // Back to an advertisement or a waiting pop-up, the player sees the level come back;
        // only the way in's fade (frozen, on a phone, while its app is away) still hands them a
        // running clock.
        if (!SceneTransition::Covering()) _pauseOnceUncovered = false;
        return;
    }
    // Only a cover or an advertisement puts the pause off. In other states that forbid it, such as
    // an end screen or a level not yet started, Pause returns false and nothing is remembered.
    if (_started && !_paused && (SceneTransition::Covering() || FullScreenCover::Active()))
        _pauseOnceUncovered = true;
    else
        Pause();
}

void PauseController::OnPauseButtonClicked() {
    Pause();
}

void PauseController::OnResumeButtonClicked() {
    Resume();
}

void PauseController::OnRestartButtonClicked() {
    // LeaveFromPanel clears _paused, so a second press stops here and the restart is raised once.
    if (!_paused) return;
    // The pause ends before the event goes out, so whatever answers it finds the clock running.
    LeaveFromPanel();
    uiEventSo->InvokeRestartLevelButtonClicked();
}

void PauseController::OnSettingsButtonClicked() {
    if (SettingsController* settings = settingsController.Get()) settings->Open();
}

void PauseController::OnHomeButtonClicked() {
    if (!_paused) return;
    LeaveFromPanel();
    _leaving = true;  // nothing this raises is heard here, unlike the restart
    // The daily puzzle reports the date being left, while a main level raises the plain home
    // event; one press never raises both.
    if (DailyPuzzleManager::IsActive()) {
        if (dailyEventSo)
            dailyEventSo->InvokeDailyPuzzleLeft(DailyPuzzleManager::ActiveDate().Compact());
    } else if (uiEventSo) {
        uiEventSo->InvokeHomeButtonClicked();
    }
}

void PauseController::LevelEventSo_OnLevelStarted() {
    _started = true;
}

void PauseController::LevelEventSo_OnLevelDurationEnded() {
    _timeUp = true;
}

void PauseController::LevelEventSo_OnLevelDurationIncreased(int) {
    // Only the fact that time was added matters here, not how many seconds.
    _timeUp = false;
}

void PauseController::LevelEventSo_OnLevelCompleted(int) {
    _ended = true;
}

void PauseController::LevelEventSo_OnLevelFailed() {
    _ended = true;
}

void PauseController::Leaving() {
    _leaving = true;
}

void PauseController::Show(bool shown) {
    const float s = shown ? 1.0f : 0.0f;
    transform().SetLocalScale({s, s, s});
}

void PauseController::WriteNotes() {
    if (Text* home = homeTxt.Get())
        home->text = DailyPuzzleManager::IsActive() ? BackToCalendarText : HomeText;
    // A copy taken at the pause is enough, since a new pause writes the notes afresh.
    if (Text* note = levelNoteTxt.Get()) note->text = levelTxt ? levelTxt->text : "";
    if (Text* note = timeNoteTxt.Get()) {
        const GameTimerController* countdown = timer.Get();
        // A timer label reading "0:42" becomes "0:42 left: the clock stands still". A timer that
        // is missing, hidden or without a label gives the other line.
        note->text = countdown && countdown->IsShown() && countdown->timerTxt
                         ? countdown->timerTxt->text + " left: the clock stands still"
                         : "No countdown: take your time";
    }
}

void PauseController::LeaveFromPanel() {
    // The panel stays over the board while the level is left; the clock runs again for the
    // fade to the next scene.
    SetPanelButtons(false);
    // Cleared along with the pause, or OnDestroy would end it a second time when the scene goes.
    _paused = false;
    GamePause::End();
}

void PauseController::SetPanelButtons(bool on) {
    for (const Ref<Button>* b : {&resumeButton, &restartButton, &settingsButton, &homeButton})
        if (Button* button = b->Get()) button->interactable = on;
}
