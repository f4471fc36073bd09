#pragma once
// Whether the level scene plays the puzzle of the day, and which day's. One for the run
// (SharedAssets::Get<DailyPuzzleData>()), so it outlives the scene loads between the calendar,
// the puzzle and the way back; a new run starts on the main levels.

#include <optional>

#include "Platform/Core/CalendarDate.h"
#include "Scripts/Data/Level System/LevelDataSo.h"

struct DailyPuzzleData {
    // The level scenes play the puzzle of `date` in place of the stored level, until it is
    // won and claimed or left.
    bool active = false;
    CalendarDate date;
    // The record last made, for `madeFor`: a retry of the same day plays it again as it is.
    std::optional<LevelDataSo> level;
    CalendarDate madeFor;
    // Set on the way back from the puzzle: the next level scene opens its start screen again,
    // with the calendar, as at the start of a run.
    bool backToCalendar = false;
};
