#pragma once
// The calendar of the puzzle of the day, opened from the start screen: this month's days with
// the solved ones marked and today ringed, the streak (DailyPuzzleManager), and the button
// that plays today's puzzle, drawn unusable once today's coins are paid. It follows today
// while it is open (the date may change under it, at midnight or by the device's clock).
//
// Play sets the day for the level scenes (DailyPuzzleManager::Begin) and raises
// OnDailyPuzzleStarted, on which the game manager leaves for it. Back from the puzzle (the
// run's DailyPuzzleData says so) the calendar opens by itself, so the player sees the day
// marked. Hidden at scale zero; its full-screen shade keeps presses from the start screen.

#include <string>
#include <vector>

#include "Platform/Core/CalendarDate.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"

class DailyEventSo;

class DailyCalendarController : public Component {
public:
    DailyEventSo* dailyEventSo = nullptr;
    Ref<CanvasGroup> canvasGroup;
    // On the start screen: opens the calendar. Its dot shows while today's puzzle is unsolved.
    Ref<Button> dailyButton;
    Ref<Image> dailyButtonDot;
    Ref<Button> playButton;
    Ref<Button> closeButton;
    Ref<Text> monthTxt;   // "January 2027"
    Ref<Text> todayTxt;   // "Monday's puzzle: Easy"
    Ref<Text> streakTxt;  // "Streak: 3 days"
    Ref<Text> playTxt;    // the play button's label
    // Six weeks of cells, Monday first, from the week of the month's first day (the days of
    // the months around it dimmer).
    struct DayCell {
        Ref<Image> ring;  // today's
        Ref<Image> back;
        Ref<Text> number;
    };
    std::vector<DayCell> days;

    static constexpr int Weeks = 6;
    static constexpr float OpenSeconds = 0.2f;

    void Start() override;
    void Update() override;

    bool IsOpen() const;
    void Open();
    void Close();
    // The day the calendar shows as today.
    const CalendarDate& ShownToday() const { return _today; }

    // "Streak: 3 days", "Streak: 1 day"; with none, what starts one.
    static std::string StreakText(int streak);
    // "January 2027".
    static std::string MonthText(const CalendarDate& date);

private:
    void OnDailyButtonClicked();
    void OnPlayButtonClicked();
    void OnCloseButtonClicked();
    // Draws the calendar for today.
    void Refresh();

    CalendarDate _today;
    bool _starting = false;  // play was pressed: the level scene is being left
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
