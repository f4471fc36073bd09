#pragma once
// The level's countdown: takes the record's time limit, starts two frames after the level
// starts (never on the very first level of a career, nor while the player has switched the
// timer off), shows minutes and seconds, announces when the time is up, restarts when time is
// bought, and hides when the level ends. Switched off during a level it stops and hides at
// once; switched on again it goes on from the time that was left.

#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/Tasks/Task.h"
#include "Platform/UI/Text.h"

class LevelDataSo;
class LevelEventSo;
class UIEventSo;

class GameTimerController : public Component {
public:
    LevelEventSo* levelEventSo = nullptr;
    UIEventSo* uiEventSo = nullptr;  // the timer switch
    Ref<Text> timerTxt;

    void Awake() override;
    void Start() override;

    // "{minutes:D2}:{seconds:D2}", truncating toward zero: 75 is 01:15, 6000 is 100:00.
    static std::string ConvertSecondsToMinutesAndSeconds(int seconds);
    // Whether the level in play runs a countdown: every level but the first of a career, which
    // never ends unless it is won (the puzzle of the day runs one whatever the stored level),
    // while the player's timer switch is on. The one answer for the game, the built-in player
    // and the runner.
    static bool LevelHasCountdown();
    // The level's own part of that rule, by its number, without the player's switch (which
    // level first brings the countdown in).
    static bool CountsDown(int level);
    // The last seconds are told apart: the digits turn to the warning colour and swell a
    // little on every tick while the countdown runs.
    static constexpr int WarningSeconds = 10;
    static constexpr glm::vec4 WarningColor{1.0f, 0.42f, 0.40f, 1};
    static constexpr float PulseScale = 1.18f;
    static constexpr int64_t PulseNs = 350'000'000;
    bool IsWarning() const { return _levelDuration <= WarningSeconds; }
    void Update() override;
    bool IsShown() const;

private:
    void LevelEventSo_OnLevelDataSelected(const LevelDataSo* levelDataSo);
    void LevelEventSo_OnLevelStarted();
    void LevelEventSo_OnLevelDurationIncreased(int duration);
    void LevelEventSo_OnLevelCompleted(int rewardCount);
    void LevelEventSo_OnLevelFailed();
    void UiEventSo_OnTimerStatusChanged(bool on);
    Task StartAfterTwoFrames();
    void StartTimer();
    void StopTimer(bool isClosed);
    Task Countdown();
    void UpdateTxt();
    void Show(bool shown);

    int _levelDuration = 0;
    glm::vec4 _plainColor{1, 1, 1, 1};
    int64_t _tickNs = -1;  // when the shown second last changed
    TaskHandle _countdown;
    // Won or lost: the countdown stays stopped and hidden until the scene goes.
    bool _levelEnded = false;
    // The level's start has reached the countdown (two frames after it was announced).
    bool _started = false;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
