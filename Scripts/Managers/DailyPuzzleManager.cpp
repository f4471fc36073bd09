/*
 * Keeps the solved and the paid days as one bit mask a month, works out the streak from the solved
 * ones, and holds the day being played and its generated level in the shared DailyPuzzleData. Both
 * kinds of mask go through DaysOf and Mark and differ only in the key prefix. Begin and End flip
 * the flag that IsActive answers, while LevelFor makes a day's record on demand.
 */
#include "Scripts/Managers/DailyPuzzleManager.h"

#include <fmt/format.h>

#include "Levels/DailyPuzzle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Scripts/Data/DailyPuzzleData.h"
#include "Scripts/Data/Level System/LevelRecordBoard.h"

namespace {
std::string MonthKey(std::string_view prefix, int32_t year, int32_t month) {
    return fmt::format("{}{:04}-{:02}", prefix, year, month);
}

// Bits of days that the month has: a bit past its end (or the sign bit of an edited file)
// names no day.
uint32_t DaysOf(std::string_view prefix, int32_t year, int32_t month) {
    const int32_t days = CalendarDate::DaysInMonth(year, month);
    if (days == 0) return 0;
    const uint32_t stored =
        static_cast<uint32_t>(PlayerPrefs::GetInt(MonthKey(prefix, year, month)));
    // For a month of 30 days this keeps bits 0 to 29. With 31 days the shift is still below the 32
    // bits of the type, so it stays defined.
    return stored & ((1u << days) - 1u);
}

void Mark(std::string_view prefix, const CalendarDate& date) {
    // Starts from the masked days, so a write also drops stray bits past the month's end. Day 4
    // adds 1 << 3, which is 8. The date must be valid, since day 0 would shift by a negative
    // count; MarkSolved and MarkPaid check that.
    const uint32_t days = DaysOf(prefix, date.year, date.month) | (1u << (date.day - 1));
    PlayerPrefs::SetInt(MonthKey(prefix, date.year, date.month), static_cast<int32_t>(days));
}

DailyPuzzleData& Data() {
    return SharedAssets::Get<DailyPuzzleData>();
}
}  // namespace

std::string DailyPuzzleManager::SolvedKey(int32_t year, int32_t month) {
    return MonthKey(SolvedKeyPrefix, year, month);
}
std::string DailyPuzzleManager::PaidKey(int32_t year, int32_t month) {
    return MonthKey(PaidKeyPrefix, year, month);
}
uint32_t DailyPuzzleManager::SolvedDays(int32_t year, int32_t month) {
    return DaysOf(SolvedKeyPrefix, year, month);
}
uint32_t DailyPuzzleManager::PaidDays(int32_t year, int32_t month) {
    return DaysOf(PaidKeyPrefix, year, month);
}
bool DailyPuzzleManager::IsSolved(const CalendarDate& date) {
    // The validity test must come first, as it keeps the shift count from going negative.
    return date.IsValid() && (SolvedDays(date.year, date.month) >> (date.day - 1) & 1u) != 0;
}
bool DailyPuzzleManager::IsPaid(const CalendarDate& date) {
    return date.IsValid() && (PaidDays(date.year, date.month) >> (date.day - 1) & 1u) != 0;
}
void DailyPuzzleManager::MarkSolved(const CalendarDate& date) {
    if (date.IsValid()) Mark(SolvedKeyPrefix, date);
}
void DailyPuzzleManager::MarkPaid(const CalendarDate& date) {
    if (date.IsValid()) Mark(PaidKeyPrefix, date);
}

int DailyPuzzleManager::Streak(const CalendarDate& today) {
    if (!today.IsValid()) return 0;
    CalendarDate day = IsSolved(today) ? today : today.AddDays(-1);
    // One read a month: the run is walked back through each month's bits.
    int streak = 0;
    // Example: 2 March, 1 March and 28 February are solved in a common year, 27 February is not.
    // March gives 2 and leaves day.day at 0, the step back lands on 28 February, which gives 1,
    // and the 27th ends the run at 3.
    while (day.IsValid()) {
        const uint32_t solved = SolvedDays(day.year, day.month);
        while (day.day >= 1 && (solved >> (day.day - 1) & 1u) != 0) {
            ++streak;
            --day.day;
        }
        if (day.day >= 1) break;  // a day not solved ends the run
        // day.day is 0 here and names no date, so the step to the previous month starts from a
        // rebuilt first of the month.
        day = CalendarDate{day.year, day.month, 1}.AddDays(-1);
    }
    return streak;
}

bool DailyPuzzleManager::IsActive() {
    return Data().active;
}
CalendarDate DailyPuzzleManager::ActiveDate() {
    return Data().date;
}
void DailyPuzzleManager::Begin(const CalendarDate& date) {
    DailyPuzzleData& data = Data();
    data.active = true;
    data.date = date;
    data.backToCalendar = false;
}
void DailyPuzzleManager::End() {
    DailyPuzzleData& data = Data();
    // The date is left as it was, so ActiveDate still answers the last day played; ask IsActive
    // first.
    data.active = false;
    data.backToCalendar = true;
}

std::string DailyPuzzleManager::LevelName(const CalendarDate& date) {
    return "Daily_" + date.ToString();
}

const LevelDataSo* DailyPuzzleManager::LevelFor(const CalendarDate& date) {
    DailyPuzzleData& data = Data();
    // The pointer leads into the shared data: asking for another day later replaces the record an
    // earlier caller still points to.
    if (data.level && data.madeFor == date) return &*data.level;
    std::string error;
    std::optional<GeneratedLevel> made = DailyPuzzle::Make(date, &error);
    // On failure the record and madeFor stay untouched, so the day made before can still be
    // answered from them.
    if (!made) {
        Log::Error(fmt::format("The daily puzzle can't be made: {}", error));
        return nullptr;
    }
    data.level = LevelRecordBoard::ToRecord(*made);
    data.level->name = LevelName(date);
    data.madeFor = date;
    return &*data.level;
}
