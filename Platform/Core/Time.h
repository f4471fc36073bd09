#pragma once
// The game clock.
//
// Time is kept as whole nanoseconds so that frame-exact rules hold: at the fixed step of
// 1/60 s (16,666,667 ns, rounded up) fifteen frames are never less than 0.25 s. Scaled time
// advances by the unscaled step times the time scale. Read it anywhere on the main thread;
// only the frame loop advances it. The clocks belong to the running Engine: every new
// engine starts at time 0, frame 0, scale 1.
//
// Beside the game's clocks runs the run clock: every step the driver runs, counted whether or
// not the game saw it. They part only while a full-screen advertisement covers the game (as a
// phone pauses an app that loses the screen): the game's clocks and frame count stand still,
// the run clock and step count go on, and the advertisement's own timing follows them.

#include <cstdint>

#include "Platform/Core/RunState.h"

// The clocks of one run (the Engine holds it; see RunState.h).
struct TimeState {
    int64_t timeNs = 0;
    int64_t unscaledNs = 0;
    int64_t deltaNs = 0;
    int64_t unscaledDeltaNs = 0;
    int64_t frameCount = 0;
    int64_t runNs = 0;
    int64_t stepCount = 0;
    float timeScale = 1.0f;
    int targetFrameRate = -1;
};

class Time {
public:
    // Game (scaled) time since the run started, in seconds.
    static double time() { return static_cast<double>(S().timeNs) / 1e9; }
    // Game time in nanoseconds.
    static int64_t TimeNs() { return S().timeNs; }
    // Unscaled time since the run started, in seconds.
    static double unscaledTime() { return static_cast<double>(S().unscaledNs) / 1e9; }
    static int64_t UnscaledTimeNs() { return S().unscaledNs; }
    // Scaled step of this frame, in seconds.
    static float deltaTime() { return static_cast<float>(static_cast<double>(S().deltaNs) * 1e-9); }
    static int64_t DeltaTimeNs() { return S().deltaNs; }
    // Unscaled step of this frame, in seconds.
    static float unscaledDeltaTime() {
        return static_cast<float>(static_cast<double>(S().unscaledDeltaNs) * 1e-9);
    }
    static int64_t UnscaledDeltaTimeNs() { return S().unscaledDeltaNs; }
    // Number of the frame being run; the first frame is 1, 0 before it.
    static int64_t frameCount() { return S().frameCount; }
    // Run time: every step the driver ran, covered or not.
    static double runTime() { return static_cast<double>(S().runNs) / 1e9; }
    static int64_t RunTimeNs() { return S().runNs; }
    // Number of the step being run, covered ones included; the first is 1.
    static int64_t StepCount() { return S().stepCount; }
    static float timeScale() { return S().timeScale; }
    static void SetTimeScale(float scale) { S().timeScale = scale < 0 ? 0 : scale; }
    // The frame rate the window driver aims for; headless runs ignore it.
    static int targetFrameRate() { return S().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

    // One step of 1/60 s in nanoseconds, rounded up.
    static constexpr int64_t FixedStepNs = 16'666'667;

    // Frame loop only: starts a new frame that lasts unscaledStepNs.
    static void BeginFrame(int64_t unscaledStepNs);
    // Frame loop only: a step the game does not see; only the run clock moves.
    static void BeginCoveredStep(int64_t stepNs);

private:
    static TimeState& S() { return RunState<TimeState>::Get(); }
};
