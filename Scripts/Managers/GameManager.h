#pragma once
// Leaves a level: hears the next-level and restart requests, updates the stored level,
// covers the screen and goes back through the start scene. Its flows run free of the
// component, since the component is destroyed with the scene they load.
//
// The puzzle of the day is left the same ways, but never moves the stored level on: once won
// and claimed, given up, or skipped, the run goes back to the start screen and its calendar;
// a retry plays the same day again. The calendar's play button leaves for it. The pause
// panel's way home leaves a main level for the start screen, the stored level as it is.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Events/Subscription.h"
#include "Platform/Tasks/Task.h"

class DailyEventSo;
class PowerUpEventSo;
class UIEventSo;

class GameManager : public Component {
public:
    PowerUpEventSo* powerUpEventSo = nullptr;
    UIEventSo* uiEventSo = nullptr;
    DailyEventSo* dailyEventSo = nullptr;

    void Awake() override;
    void Start() override;

private:
    void UiEventSo_OnNextLevelButtonClicked();
    void UiEventSo_OnRewardedNextLevelButtonClicked();
    void UiEventSo_OnRestartLevelButtonClicked();
    void UiEventSo_OnRewardedRestartLevelButtonClicked();
    void UiEventSo_OnHomeButtonClicked();
    void PowerUpEventSo_OnRestartLevelPowerUp();
    void DailyEventSo_OnDailyPuzzleStarted(int day);
    void DailyEventSo_OnDailyPuzzleLeft(int day);

    // Where a flow goes: the same level again, the next one (the stored level moves on),
    // from the puzzle of the day back to the calendar, or home: the start screen, then the same
    // level.
    enum class Leave { Same, Next, Calendar, Home };
    // A finished level's way on: the next main level, or the calendar after the daily puzzle.
    static Leave Onwards();
    // The flows: optionally add one to the level, optionally wait, fade to the cover, load
    // the start scene.
    static Task LeaveLevel(Leave to, int waitMs);
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
