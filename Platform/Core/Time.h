#pragma once
// The game clock.
//
// Time is kept as whole nanoseconds so that frame-exact rules hold: at the fixed step of
// 1/60 s (16,666,667 ns, rounded up) fifteen frames are never less than 0.25 s. Scaled time
// advances by the unscaled step times the time scale. Read it anywhere on the main thread;
// only the frame loop advances it.
//
// Beside the game's clocks runs the run clock: every step the driver runs, counted whether or
// not the game saw it. They part only while a full-screen advertisement covers the game (as a
// phone pauses an app that loses the screen): the game's clocks and frame count stand still,
// the run clock and step count go on, and the advertisement's own timing follows them.

#include <cstdint>

class Time {
public:
    // Game (scaled) time since the run started, in seconds.
    static double time() { return static_cast<double>(s_timeNs) / 1e9; }
    // Game time in nanoseconds.
    static int64_t TimeNs() { return s_timeNs; }
    // Unscaled time since the run started, in seconds.
    static double unscaledTime() { return static_cast<double>(s_unscaledNs) / 1e9; }
    static int64_t UnscaledTimeNs() { return s_unscaledNs; }
    // Scaled step of this frame, in seconds.
    static float deltaTime() { return static_cast<float>(static_cast<double>(s_deltaNs) * 1e-9); }
    static int64_t DeltaTimeNs() { return s_deltaNs; }
    // Unscaled step of this frame, in seconds.
    static float unscaledDeltaTime() {
        return static_cast<float>(static_cast<double>(s_unscaledDeltaNs) * 1e-9);
    }
    static int64_t UnscaledDeltaTimeNs() { return s_unscaledDeltaNs; }
    // Number of the frame being run; the first frame is 1, 0 before it.
    static int64_t frameCount() { return s_frameCount; }
    // Run time: every step the driver ran, covered or not.
    static double runTime() { return static_cast<double>(s_runNs) / 1e9; }
    static int64_t RunTimeNs() { return s_runNs; }
    // Number of the step being run, covered ones included; the first is 1.
    static int64_t StepCount() { return s_stepCount; }
    static float timeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
    // The frame rate the window driver aims for; headless runs ignore it.
    static int targetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }

    // One step of 1/60 s in nanoseconds, rounded up.
    static constexpr int64_t FixedStepNs = 16'666'667;

    // Frame loop only: starts a new frame that lasts unscaledStepNs.
    static void BeginFrame(int64_t unscaledStepNs);
    // Frame loop only: a step the game does not see; only the run clock moves.
    static void BeginCoveredStep(int64_t stepNs);
    // Frame loop only: back to time 0, frame 0, scale 1.
    static void Reset();

private:
    static inline int64_t s_timeNs = 0;
    static inline int64_t s_unscaledNs = 0;
    static inline int64_t s_deltaNs = 0;
    static inline int64_t s_unscaledDeltaNs = 0;
    static inline int64_t s_frameCount = 0;
    static inline int64_t s_runNs = 0;
    static inline int64_t s_stepCount = 0;
    static inline float s_timeScale = 1.0f;
    static inline int s_targetFrameRate = -1;
};
