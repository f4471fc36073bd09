/*
 * Answers with the date stored in the run's state when there is one, and otherwise converts the
 * system clock to a local date.
 */
#include "Platform/Core/Today.h"

#include <cassert>
#include <ctime>

CalendarDate Today::Date() {
    const TodayState& state = RunState<TodayState>::Get();
    return state.set ? *state.set : DeviceDate();
}

void Today::Set(const CalendarDate& date) {
    assert(date.IsValid() && "Today::Set takes a real date");
    RunState<TodayState>::Get().set = date;
}

void Today::UseDeviceClock() {
    RunState<TodayState>::Get().set.reset();
}

CalendarDate Today::DeviceDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return {};
    // tm_year counts from 1900 and tm_mon from 0: 125 and 0 mean January 2025.
    CalendarDate date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    return date.IsValid() ? date : CalendarDate{};
}
