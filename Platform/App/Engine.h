#pragma once
// The frame loop.
//
// One frame, in this order:
//   1. advance the clocks, then the Clock step   6. resume tasks whose waits are over;
//      hooks (a press injected there is seen
//      in this very frame);
//   2. read input, then run main-thread work     7. advance tweens (their callbacks fire);
//      posted from other threads;                8. draw;
//   3. apply a pending scene load;               9. end of frame: destroy what was marked,
//   4. first-frame hooks (Start);                   hand the store what changed, step hooks.
//   5. per-frame hooks (Update);
// While a full-screen advertisement covers the game (FullScreenCover.h) RunFrame runs a
// covered step instead: the run clock, the Clock, Draw and EndOfFrame hooks, the SDK answers
// and the main-thread queue; presses are dropped; the game's clocks stand still.
// Drivers (headless, window) own an Engine and call RunFrame with their step. An Engine
// starts from a fresh world, clock, task list and shared assets, and leaves them fresh when
// it is destroyed, so tests can make one per case.

#include <cstdint>
#include <functional>
#include <vector>

#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"

enum class FrameStep { Clock, Input, Tweens, Draw, EndOfFrame, Quit };

struct EngineConfig {
    uint64_t seed = 1;  // seeds the engine-wide Random
};

class Engine {
public:
    explicit Engine(const EngineConfig& config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Registers the builder of a scene; Boot loads the first one in frame 1.
    void RegisterScene(int buildIndex, World::SceneBuilder builder);
    void Boot(int firstScene = 0);

    // Runs one frame that lasts stepNs of unscaled time.
    void RunFrame(int64_t stepNs = Time::FixedStepNs);
    // Runs frames at the fixed step until n have run or the application quit.
    void RunFrames(int n);
    // Runs fixed-step steps until run time reaches seconds or the application quit (run time
    // and game time part only under a full-screen advertisement, Time.h).
    void RunUntil(double seconds);

    // The application quits: OnApplicationQuit hooks run, then the Quit step hooks (the
    // store is written). Safe to call more than once; only the first call acts.
    void Quit();
    bool HasQuit() const { return _quit; }

    // Adds work to a step of every frame (Quit hooks run once, at quit).
    void AddStepHook(FrameStep step, std::function<void()> hook);

    static Engine* Current() { return s_current; }

private:
    void RunHooks(FrameStep step);
    void RunCoveredStep(int64_t stepNs);
    std::vector<std::pair<FrameStep, std::function<void()>>> _hooks;
    bool _quit = false;
    static inline Engine* s_current = nullptr;
};

// The game's way to end the run (a script's quit line, the window closing).
class Application {
public:
    // Asks the running engine to quit at the end of this frame.
    static void Quit();
    static bool IsQuitRequested();

private:
    friend class Engine;
    static inline bool s_quitRequested = false;
};
