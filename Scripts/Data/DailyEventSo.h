#pragma once
// The puzzle of the day: its calendar opened and closed, and a day's puzzle started, solved,
// paid for and left. A day travels as one number, 20270104 for 2027-01-04.

#include "Platform/Events/Event.h"

class DailyEventSo {
public:
    Event<DailyEventSo> OnCalendarOpened{"DailyEventSo", "OnCalendarOpened"};
    Event<DailyEventSo> OnCalendarClosed{"DailyEventSo", "OnCalendarClosed"};
    // The calendar's play button: the level scene is left for this day's puzzle.
    Event<DailyEventSo, int> OnDailyPuzzleStarted{"DailyEventSo", "OnDailyPuzzleStarted"};
    // The day's board is won; stored before the raise.
    Event<DailyEventSo, int> OnDailyPuzzleSolved{"DailyEventSo", "OnDailyPuzzleSolved"};
    // The day's coins went to the counter, the only time they do for that day; stored before
    // the raise.
    Event<DailyEventSo, int> OnDailyPuzzlePaid{"DailyEventSo", "OnDailyPuzzlePaid"};
    // Given up from the lose screen: back to the start screen and its calendar.
    Event<DailyEventSo, int> OnDailyPuzzleLeft{"DailyEventSo", "OnDailyPuzzleLeft"};

    void InvokeCalendarOpened() { OnCalendarOpened.Raise(); }
    void InvokeCalendarClosed() { OnCalendarClosed.Raise(); }
    void InvokeDailyPuzzleStarted(int day) { OnDailyPuzzleStarted.Raise(day); }
    void InvokeDailyPuzzleSolved(int day) { OnDailyPuzzleSolved.Raise(day); }
    void InvokeDailyPuzzlePaid(int day) { OnDailyPuzzlePaid.Raise(day); }
    void InvokeDailyPuzzleLeft(int day) { OnDailyPuzzleLeft.Raise(day); }
};
