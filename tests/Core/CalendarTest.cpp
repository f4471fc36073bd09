// Calendar dates and the date the run takes for today.
#include <gtest/gtest.h>

#include "Platform/App/Engine.h"
#include "Platform/Core/CalendarDate.h"
#include "Platform/Core/Today.h"

// Day 0 is 1970-01-01, a Thursday, so the weekday is (day number + 3) modulo 7 with Monday as 0.
// Days before 1970 are negative and need a modulo that rounds down: -1 gives 2, Wednesday, where
// C++'s own % would go below zero for earlier days such as -25508.
TEST(CalendarDate, DayNumbersAndWeekdaysOfKnownDays) {
    struct Case {
        CalendarDate date;
        int64_t dayNumber;
        int weekday;  // 0 Monday
    };
    const Case cases[] = {
        {{1970, 1, 1}, 0, 3},     {{1969, 12, 31}, -1, 2},      {{2000, 2, 29}, 11016, 1},
        {{2000, 3, 1}, 11017, 2}, {{1900, 3, 1}, -25508, 3},    {{2027, 1, 4}, 20822, 0},
        {{1, 1, 1}, -719162, 0},  {{9999, 12, 31}, 2932896, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.date.DayNumber(), c.dayNumber) << c.date.ToString();
        EXPECT_EQ(c.date.Weekday(), c.weekday) << c.date.ToString();
        EXPECT_EQ(CalendarDate::FromDayNumber(c.dayNumber), c.date) << c.dayNumber;
    }
}

TEST(CalendarDate, EveryDayOfFourCenturiesFollowsTheOneBefore) {
    // 1900 (no leap day) to 2300, 2000 (a leap day) among them: each day is the last plus one.
    CalendarDate day{1900, 1, 1};
    const int64_t first = day.DayNumber();
    // 400 years of 365 days plus 97 leap days make 146097 steps, so the walk stops on 2300-01-01.
    for (int64_t n = first; n < first + 146097; ++n) {
        // ASSERT rather than EXPECT: one wrong day would otherwise repeat its failure for the rest
        // of the walk.
        ASSERT_EQ(CalendarDate::FromDayNumber(n), day) << n;
        ASSERT_TRUE(day.IsValid()) << day.ToString();
        CalendarDate next = day;
        // The carry is worked out here by hand, to check AddDays against something other than
        // itself: 1900-02-28 becomes day 29, past the 28 of that month, and so 1 March.
        if (++next.day > CalendarDate::DaysInMonth(next.year, next.month)) {
            next.day = 1;
            if (++next.month > 12) {
                next.month = 1;
                ++next.year;
            }
        }
        ASSERT_EQ(day.AddDays(1), next) << day.ToString();
        day = next;
    }
    EXPECT_EQ(day, (CalendarDate{2300, 1, 1}));
}

TEST(CalendarDate, ReadsOnlyRealDaysWrittenInFull) {
    EXPECT_EQ(CalendarDate::Parse("2027-01-04"), (CalendarDate{2027, 1, 4}));
    EXPECT_EQ(CalendarDate::Parse("2024-02-29"), (CalendarDate{2024, 2, 29}));
    EXPECT_EQ((CalendarDate{2027, 1, 4}).ToString(), "2027-01-04");
    // Year, month and day as decimal digits: 2027 * 10000 + 1 * 100 + 4.
    EXPECT_EQ((CalendarDate{2027, 1, 4}).Compact(), 20270104);
    for (const char* bad :
         {"2023-02-29", "2027-13-01", "2027-00-10", "2027-01-32", "0000-01-01", "2027-1-4",
          "2027/01/04", " 2027-01-04", "2027-01-04x", "", "abcd-ef-gh"})
        EXPECT_FALSE(CalendarDate::Parse(bad)) << bad;
}

namespace {
// Whether today is the device's date (read on each side of it, in case midnight falls between).
bool TodayIsTheDevices() {
    const CalendarDate before = Today::DeviceDate();
    const CalendarDate today = Today::Date();
    // If midnight passes after the first read, today matches the second one instead.
    return today == before || today == Today::DeviceDate();
}
}  // namespace

TEST(Today, IsTheDeviceDateUntilTheRunSetsOneAndEachRunStartsWithTheDevice) {
    {
        Engine engine;
        EXPECT_TRUE(TodayIsTheDevices());
        EXPECT_TRUE(Today::DeviceDate().IsValid());
        Today::Set({2027, 1, 4});
        EXPECT_EQ(Today::Date(), (CalendarDate{2027, 1, 4}));
        Today::Set({2026, 12, 31});
        EXPECT_EQ(Today::Date(), (CalendarDate{2026, 12, 31}));
        Today::UseDeviceClock();
        EXPECT_TRUE(TodayIsTheDevices());
        // Left set when the engine goes, so that the next engine has a date to forget.
        Today::Set({2027, 1, 4});
    }
    Engine next;
    EXPECT_TRUE(TodayIsTheDevices());
}
