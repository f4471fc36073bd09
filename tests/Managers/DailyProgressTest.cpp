// What is stored of the puzzle of the day, and the streak worked out from it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Platform/App/Engine.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Scripts/Managers/DailyPuzzleManager.h"

namespace {
CalendarDate D(const char* text) {
    return *CalendarDate::Parse(text);
}
}  // namespace

TEST(DailyProgress, DaysAreStoredABitADayInAKeyAMonthAndNothingStoredIsNothingSolved) {
    Engine engine;
    EXPECT_FALSE(DailyPuzzleManager::IsSolved(D("2027-01-04")));
    EXPECT_EQ(DailyPuzzleManager::Streak(D("2027-01-04")), 0);
    DailyPuzzleManager::MarkSolved(D("2027-01-01"));
    DailyPuzzleManager::MarkSolved(D("2027-01-31"));
    DailyPuzzleManager::MarkSolved(D("2027-01-31"));  // again: unchanged
    DailyPuzzleManager::MarkPaid(D("2027-02-28"));
    EXPECT_EQ(PlayerPrefs::GetInt("DailySolved.2027-01"), (1 << 0) | (1 << 30));
    EXPECT_EQ(PlayerPrefs::GetInt("DailyPaid.2027-02"), 1 << 27);
    EXPECT_FALSE(PlayerPrefs::HasKey("DailyPaid.2027-01"));
    EXPECT_TRUE(DailyPuzzleManager::IsPaid(D("2027-02-28")));
    EXPECT_FALSE(DailyPuzzleManager::IsSolved(D("2027-02-28")));  // paid and solved are apart

    // What no run writes names no day: bits past the month's end, the sign bit, a float.
    PlayerPrefs::SetInt("DailySolved.2027-02", -1);
    EXPECT_EQ(DailyPuzzleManager::SolvedDays(2027, 2), (1u << 28) - 1);
    PlayerPrefs::SetFloat("DailySolved.2027-03", 5.0f);
    EXPECT_EQ(DailyPuzzleManager::SolvedDays(2027, 3), 0u);
    EXPECT_FALSE(DailyPuzzleManager::IsSolved({2027, 2, 29}));  // no such day
}

TEST(DailyProgress, TheStreakIsTheRunOfSolvedDaysEndingTodayOrYesterday) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> solved;
        const char* today;
        int streak;
    };
    const Case cases[] = {
        {"today alone", {"2027-01-04"}, "2027-01-04", 1},
        {"today still open keeps yesterday's", {"2027-01-02", "2027-01-03"}, "2027-01-04", 2},
        {"a day missed ends it", {"2027-01-01", "2027-01-02"}, "2027-01-04", 0},
        {"a gap further back", {"2027-01-01", "2027-01-03", "2027-01-04"}, "2027-01-04", 2},
        {"across the turn of a year", {"2026-12-30", "2026-12-31", "2027-01-01"}, "2027-01-01", 3},
        {"a whole month and more",
         {"2027-01-31", "2027-02-01", "2027-02-02", "2027-02-03", "2027-02-04", "2027-02-05",
          "2027-02-06", "2027-02-07", "2027-02-08", "2027-02-09", "2027-02-10", "2027-02-11",
          "2027-02-12", "2027-02-13", "2027-02-14", "2027-02-15", "2027-02-16", "2027-02-17",
          "2027-02-18", "2027-02-19", "2027-02-20", "2027-02-21", "2027-02-22", "2027-02-23",
          "2027-02-24", "2027-02-25", "2027-02-26", "2027-02-27", "2027-02-28", "2027-03-01"},
         "2027-03-01",
         30},
        // The date moved back: only days up to it count, so the streak is as it stood then.
        {"days after today do not count",
         {"2027-01-03", "2027-01-04", "2027-01-05"},
         "2027-01-03",
         1},
        // The date moved forward and a day solved out there: the real one keeps its streak.
        {"a day solved ahead breaks nothing",
         {"2027-01-02", "2027-01-03", "2027-01-09"},
         "2027-01-04",
         2},
        {"and joins it once the days between are solved",
         {"2027-01-02", "2027-01-03", "2027-01-04", "2027-01-05"},
         "2027-01-05",
         4},
    };
    for (const Case& c : cases) {
        Engine engine;
        for (const char* day : c.solved) DailyPuzzleManager::MarkSolved(D(day));
        EXPECT_EQ(DailyPuzzleManager::Streak(D(c.today)), c.streak) << c.what;
    }
}
