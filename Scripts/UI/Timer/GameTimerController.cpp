/*
 * Runs a level's clock from events: the selected level data fills _levelDuration, and the level's
 * start, bought time or the timer switch leads to StartTimer, which launches the Countdown
 * coroutine. That coroutine lowers _levelDuration and redraws through UpdateTxt, while Update only
 * animates the size of the digits. The seconds left live in the field and not in the coroutine, so
 * a countdown can be killed and launched again without losing them. Level data has to arrive
 * before the delayed start, or the countdown finds zero and announces the end without waiting.
 */
#include "Scripts/UI/Timer/GameTimerController.h"

#include <cstdlib>

#include "Platform/Core/Time.h"
#include "Scripts/Data/Level System/LevelDataSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/Managers/DailyPuzzleManager.h"
#include "Scripts/Managers/PlayerPrefsManager.h"

namespace {
// At least two digits, a minus sign in front of a negative number.
std::string TwoDigits(int v) {
    // Widened before abs, because the smallest int has no positive counterpart in int.
    std::string digits = std::to_string(std::abs(static_cast<long long>(v)));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}
}  // namespace

std::string GameTimerController::ConvertSecondsToMinutesAndSeconds(int seconds) {
    return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

bool GameTimerController::LevelHasCountdown() {
    return (DailyPuzzleManager::IsActive() || CountsDown(PlayerPrefsManager::GetLevel())) &&
           PlayerPrefsManager::GetTimerStatus();
}

bool GameTimerController::CountsDown(int level) {
    return level != 0;
}

void GameTimerController::Awake() {
    Show(false);
}

void GameTimerController::Update() {
    Text* t = timerTxt.Get();
    if (!t) return;
    float scale = 1.0f;
    if (IsWarning() && _countdown.IsRunning() && _tickNs >= 0) {
        const int64_t since = Time::UnscaledTimeNs() - _tickNs;
        if (since < PulseNs) {
            const float k = 1.0f - static_cast<float>(since) / static_cast<float>(PulseNs);
            // The swell is largest at the tick and eases out with the square of the time left: 175
            // ms after a tick k is 0.5, so the scale is 1 + 0.18 * 0.25 = 1.045.
            scale = 1.0f + (PulseScale - 1.0f) * k * k;
        }
    }
    t->transform().SetLocalScale({scale, scale, 1});
}

void GameTimerController::Start() {
    // Read before a countdown can put the warning colour on the text, since UpdateTxt returns to
    // this colour above the warning range.
    if (Text* t = timerTxt.Get()) _plainColor = t->color;
    _subscriptions.push_back(
        levelEventSo->OnLevelDataSelected
            .Subscribe<&GameTimerController::LevelEventSo_OnLevelDataSelected>(this));
    _subscriptions.push_back(
        levelEventSo->OnLevelStarted.Subscribe<&GameTimerController::LevelEventSo_OnLevelStarted>(
            this));
    _subscriptions.push_back(
        levelEventSo->OnLevelDurationIncreased
            .Subscribe<&GameTimerController::LevelEventSo_OnLevelDurationIncreased>(this));
    _subscriptions.push_back(
        levelEventSo->OnLevelCompleted
            .Subscribe<&GameTimerController::LevelEventSo_OnLevelCompleted>(this));
    _subscriptions.push_back(
        levelEventSo->OnLevelFailed.Subscribe<&GameTimerController::LevelEventSo_OnLevelFailed>(
            this));
    if (uiEventSo)
        _subscriptions.push_back(
            uiEventSo->OnTimerStatusChanged
                .Subscribe<&GameTimerController::UiEventSo_OnTimerStatusChanged>(this));
}

void GameTimerController::LevelEventSo_OnLevelDataSelected(const LevelDataSo* levelDataSo) {
    if (levelDataSo) _levelDuration = levelDataSo->levelDuration;
}

void GameTimerController::LevelEventSo_OnLevelStarted() {
    Tasks::Start(*this, StartAfterTwoFrames());
}

Task GameTimerController::StartAfterTwoFrames() {
    co_await WaitFrames(2);
    // Set even if StartTimer then declines because the switch is off, so that switching it on
    // later can start the countdown.
    _started = true;
    StartTimer();
}

void GameTimerController::UiEventSo_OnTimerStatusChanged(bool on) {
    if (_levelEnded || !_started) return;  // not yet started: the start reads the switch
    // Stopping keeps _levelDuration, but the second under way begins anew: off and on at 42 shows
    // 42 for another full second. With nothing left there is no restart, which would announce the
    // end again.
    if (!on)
        StopTimer(true);
    else if (_levelDuration > 0)
        StartTimer();
}

void GameTimerController::LevelEventSo_OnLevelDurationIncreased(int duration) {
    _levelDuration += duration;
    if (!_levelEnded) StartTimer();
}

void GameTimerController::LevelEventSo_OnLevelCompleted(int) {
    _levelEnded = true;
    StopTimer(true);
}

void GameTimerController::LevelEventSo_OnLevelFailed() {
    _levelEnded = true;
    StopTimer(true);
}

void GameTimerController::StartTimer() {
    if (!LevelHasCountdown()) return;
    // The old coroutine goes first, as two of them would both take seconds off the same
    // _levelDuration.
    _countdown.Kill();
    _countdown = Tasks::Start(*this, Countdown());
    Show(true);
}

void GameTimerController::StopTimer(bool isClosed) {
    _countdown.Kill();
    if (isClosed) Show(false);
}

Task GameTimerController::Countdown() {
    UpdateTxt();
    for (;;) {
        // Tested before the wait, so a duration of 3 shows 3, 2, 1 and 0 and announces the end on
        // reaching 0, after three waits. The coroutine is then over, and bought time needs a new
        // one from StartTimer.
        if (_levelDuration <= 0) {
            levelEventSo->InvokeOnLevelDurationEnded();
            co_return;
        }
        co_await WaitMs(1000);
        --_levelDuration;
        UpdateTxt();
    }
}

void GameTimerController::UpdateTxt() {
    Text* t = timerTxt.Get();
    if (!t) return;
    t->text = ConvertSecondsToMinutesAndSeconds(_levelDuration);
    t->color = IsWarning() ? WarningColor : _plainColor;
    _tickNs = Time::UnscaledTimeNs();
}

void GameTimerController::Show(bool shown) {
    // Hidden by scale alone, which IsShown reads back as exactly zero.
    float s = shown ? 1.0f : 0.0f;
    transform().SetLocalScale({s, s, s});
}

bool GameTimerController::IsShown() const {
    return transform().LocalScale().x != 0.0f;
}
