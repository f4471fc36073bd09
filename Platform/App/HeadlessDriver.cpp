#include "Platform/App/HeadlessDriver.h"

int64_t HeadlessDriver::Run(double seconds) {
    const int64_t frames = RunDriver(_engine, *this, seconds);
    _engine.Quit();
    return frames;
}
