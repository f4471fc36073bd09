/*
 * Steps the engine until the run clock, not the time since the call, reaches the limit, then quits
 * it.
 */
#include "Platform/App/HeadlessDriver.h"

int64_t HeadlessDriver::Run(double seconds) {
    int64_t start = Time::StepCount();
    const auto limitNs = static_cast<int64_t>(seconds * 1e9);
    while (!_engine.HasQuit() && Time::RunTimeNs() < limitNs) _engine.RunFrame(Time::FixedStepNs);
    _engine.Quit();
    return Time::StepCount() - start;
}
