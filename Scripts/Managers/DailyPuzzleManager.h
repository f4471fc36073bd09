#pragma once
// The puzzle of the day: what is stored of it, the streak, and whether the level scene plays
// it. No state of its own beyond the run's DailyPuzzleData: every call reads or writes the
// store at once.
//
// Stored, one key per month: "DailySolved.2027-01", the days of January 2027 whose puzzle
// was won, and "DailyPaid.2027-01", those whose coins were paid, each an int with bit d - 1
// for day d. A store without them has nothing solved and nothing paid; nothing ever clears a
// bit, so a day is paid at most once whatever the device's date does.
//
// The streak on a day T is the number of days in the unbroken run of solved days that ends on
// T when T is solved, else on T - 1 (today's puzzle still open keeps yesterday's streak); 0
// when neither is solved. It is worked out from the solved days alone, never stored, and
// only days up to T count: moving the date back shows the streak as it stood then, moving it
// forward and solving a day out there breaks nothing, and coming back to the real date finds
// the streak that was kept.

#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Core/CalendarDate.h"

class LevelDataSo;

class DailyPuzzleManager {
public:
    static constexpr std::string_view SolvedKeyPrefix = "DailySolved.";
    static constexpr std::string_view PaidKeyPrefix = "DailyPaid.";

    // "DailySolved.2027-01", "DailyPaid.2027-01".
    static std::string SolvedKey(int32_t year, int32_t month);
    static std::string PaidKey(int32_t year, int32_t month);
    // The days of a month solved (paid), bit d - 1 for day d; only days of that month.
    static uint32_t SolvedDays(int32_t year, int32_t month);
    static uint32_t PaidDays(int32_t year, int32_t month);
    static bool IsSolved(const CalendarDate& date);
    static bool IsPaid(const CalendarDate& date);
    // Add the day to what is stored (a day already there is written again, unchanged).
    static void MarkSolved(const CalendarDate& date);
    static void MarkPaid(const CalendarDate& date);
    // See above.
    static int Streak(const CalendarDate& today);

    // Whether the level scenes play the puzzle of the day, and whose.
    static bool IsActive();
    static CalendarDate ActiveDate();
    // From the next level scene on, play this day's puzzle.
    static void Begin(const CalendarDate& date);
    // Back to the main levels; the next level scene opens its start screen with the calendar.
    static void End();

    // The record of a day's puzzle, made the first time it is asked for and kept while the day
    // is the same; nothing, with an error line, when it can't be made.
    static const LevelDataSo* LevelFor(const CalendarDate& date);
    // "Daily_2027-01-04": the record's asset name, as the trace shows it.
    static std::string LevelName(const CalendarDate& date);
    // What the analytics' progression events carry for it: "Daily" and "2027-01-04".
    static constexpr std::string_view ProgressionName = "Daily";
};
