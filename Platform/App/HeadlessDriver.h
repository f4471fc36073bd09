#pragma once
// The headless driver: runs the engine at the fixed step of 1/60 s as fast as the machine
// allows (it never sleeps), with no window: each Frame is one engine step at that step
// (a covered one while a full-screen advertisement is up, Engine.h).

#include <cstdint>

#include "Platform/App/Driver.h"
#include "Platform/App/Engine.h"

class HeadlessDriver final : public Driver {
public:
    explicit HeadlessDriver(Engine& engine) : _engine(engine) {}

    bool Init(std::string&) override { return true; }
    void Frame() override { _engine.RunFrame(Time::FixedStepNs); }
    void Shutdown() override {}

    // Runs steps until seconds of run time have passed or the game quits; then quits (quit
    // hooks run, the store is written). Returns the number of steps run.
    int64_t Run(double seconds);

private:
    Engine& _engine;
};
