#pragma once
// The headless driver: runs the engine at the fixed step of 1/60 s as fast as the machine
// allows (it never sleeps), with no window, until a time limit or the application quits.

#include <cstdint>

#include "Platform/App/Engine.h"

class HeadlessDriver {
public:
    explicit HeadlessDriver(Engine& engine) : _engine(engine) {}
    // Runs steps until seconds of run time have passed or the game quits; then quits (quit
    // hooks run, the store is written). Returns the number of steps run.
    int64_t Run(double seconds);

private:
    Engine& _engine;
};
