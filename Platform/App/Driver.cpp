/*
 * Tests the stop conditions before each frame, so a limit already reached runs no frame, and a
 * quit during one still lets that driver.Frame() call finish.
 */
#include "Platform/App/Driver.h"

#include "Platform/App/Engine.h"
#include "Platform/App/QuitSignals.h"
#include "Platform/Core/Time.h"

int64_t RunDriver(Engine& engine, Driver& driver, double seconds) {
    const int64_t firstStep = Time::StepCount();
    // Run time is whole nanoseconds in an int64_t: about 292 years.
    const int64_t limitNs = seconds < 9.2e9 ? static_cast<int64_t>(seconds * 1e9) : INT64_MAX;
    while (!engine.HasQuit() && QuitSignals::Received() == 0 && Time::RunTimeNs() < limitNs)
        driver.Frame();
    return Time::StepCount() - firstStep;
}
