#pragma once
// The date the game takes for today. It is the device's clock, read in its local time zone,
// unless the run sets a date (tests, the runner's --today and its script's "today" lines):
// the one place outside the frame loop's own clocks where the wall clock is read, so that
// every rule that goes by the date can be played on any day, and a run replayed on the date it
// had. The date set belongs to the running Engine: a new engine reads the device again.

#include <optional>

#include "Platform/Core/CalendarDate.h"
#include "Platform/Core/RunState.h"

// The date set for one run (the Engine holds it; see RunState.h).
struct TodayState {
    std::optional<CalendarDate> set;
};

class Today {
public:
    // The date set for the run, or else the device's date.
    static CalendarDate Date();
    // From now on the run's today is this date (a valid one).
    static void Set(const CalendarDate& date);
    // Back to the device's clock.
    static void UseDeviceClock();
    // The device's date in its local time zone, whatever the run set; 1970-01-01 should the
    // clock not read.
    static CalendarDate DeviceDate();
};
