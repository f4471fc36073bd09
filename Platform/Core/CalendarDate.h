#pragma once
// A day of the proleptic Gregorian calendar, and the arithmetic on days that a calendar on
// the screen needs. Integers only, so every machine and compiler (the page's too) agrees on
// every answer. Day numbers count from 1970-01-01 (day 0), negative before it.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CalendarDate {
    int32_t year = 1970;
    int32_t month = 1;  // 1 to 12
    int32_t day = 1;    // 1 to DaysInMonth

    // The years a date may name: four digits, so that "YYYY-MM-DD" always reads back.
    static constexpr int32_t MinYear = 1;
    static constexpr int32_t MaxYear = 9999;

    static constexpr bool IsLeapYear(int32_t y) {
        return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    }
    static constexpr int32_t DaysInMonth(int32_t y, int32_t m) {
        constexpr int32_t Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (m < 1 || m > 12) return 0;
        return m == 2 && IsLeapYear(y) ? 29 : Days[m - 1];
    }
    constexpr bool IsValid() const {
        return year >= MinYear && year <= MaxYear && day >= 1 && day <= DaysInMonth(year, month);
    }

    // Days since 1970-01-01 (the usual civil-from-days reckoning over 400-year eras).
    constexpr int64_t DayNumber() const {
        const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
        const int64_t era = (y >= 0 ? y : y - 399) / 400;
        const int64_t yearOfEra = y - era * 400;
        const int64_t m = month;
        const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
        const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return era * 146097 + dayOfEra - 719468;
    }
    static constexpr CalendarDate FromDayNumber(int64_t days) {
        const int64_t z = days + 719468;
        const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const int64_t dayOfEra = z - era * 146097;
        const int64_t yearOfEra =
            (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const int64_t mp = (5 * dayOfYear + 2) / 153;
        const int64_t d = dayOfYear - (153 * mp + 2) / 5 + 1;
        const int64_t m = mp < 10 ? mp + 3 : mp - 9;
        const int64_t y = yearOfEra + era * 400 + (m <= 2 ? 1 : 0);
        return {static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d)};
    }
    constexpr CalendarDate AddDays(int64_t days) const { return FromDayNumber(DayNumber() + days); }
    // 0 for Monday to 6 for Sunday (1970-01-01 was a Thursday).
    constexpr int Weekday() const {
        const int64_t w = (DayNumber() + 3) % 7;
        return static_cast<int>(w < 0 ? w + 7 : w);
    }
    // The date as one number, 20270104 for 2027-01-04: how events and logs carry it.
    constexpr int32_t Compact() const { return year * 10000 + month * 100 + day; }

    // "2027-01-04".
    std::string ToString() const {
        std::string text = "0000-00-00";
        auto put = [&text](size_t end, int32_t value, int digits) {
            for (int i = 0; i < digits; ++i, value /= 10)
                text[end - static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
        };
        put(3, year, 4);
        put(6, month, 2);
        put(9, day, 2);
        return text;
    }
    // Reads "YYYY-MM-DD" (four, two and two digits, nothing around them) naming a real day of
    // years MinYear to MaxYear.
    static constexpr std::optional<CalendarDate> Parse(std::string_view text) {
        if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
        auto number = [&text](size_t from, size_t count, int32_t& out) {
            out = 0;
            for (size_t i = from; i < from + count; ++i) {
                if (text[i] < '0' || text[i] > '9') return false;
                out = out * 10 + (text[i] - '0');
            }
            return true;
        };
        CalendarDate date;
        if (!number(0, 4, date.year) || !number(5, 2, date.month) || !number(8, 2, date.day))
            return std::nullopt;
        if (!date.IsValid()) return std::nullopt;
        return date;
    }

    constexpr auto operator<=>(const CalendarDate&) const = default;
};
