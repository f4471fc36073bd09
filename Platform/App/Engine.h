#pragma once
// The frame loop.
//
// One frame, in this order:
//   1. advance the clocks; the Clock step hooks (a press injected there is seen in this very
//      frame);
//   2. read input; the interface takes the press (a button before any Update); the Input step
//      hooks; the services' answers due now and the work other threads posted to the main one;
//   3. apply a pending scene load;
//   4. first-frame hooks (Start);
//   5. per-frame hooks (Update);
//   6. resume tasks whose waits are over;
//   7. advance tweens (their callbacks fire); the Tweens step hooks;
//   8. draw: the Draw step hooks (a drawing driver renders there);
//   9. end of frame: destroy what was marked, hand the store what changed, the EndOfFrame step
//      hooks; a quit asked for during the frame happens last.
// While a full-screen advertisement covers the game (FullScreenCover.h) RunFrame runs a
// covered step instead: the run clock, the Clock, Draw and EndOfFrame hooks, the SDK answers
// and the main-thread queue; presses are dropped; the game's clocks stand still. While the game
// has paused itself (GamePause.h) it runs a paused step: the same, except that the press goes
// to the interface's buttons (and the Input hooks run), so that its pause panel can be answered.
//
// Focus. A driver tells SetFocused when its window loses or regains focus, or its page is
// hidden or shown again; each change reaches the game's OnApplicationPause hooks at the input
// step of the next step, whichever kind it is.
//
// An Engine belongs to whoever made it (the program's run, or a test); a driver
// (headless, window, offscreen, web; Driver.h) is handed it and calls RunFrame with its step.
//
// The engine owns the run's state. Everything the engine modules keep for a run (the world,
// tasks, tweens, input, clocks, the date set for today, full-screen cover, the game's pause,
// screen, stored values and whether saving works, main-thread queue, shared assets, the event raise
// observer, the camera, collider and canvas lists, the draw list, layer names, sound, haptics,
// services and the random generator) is made with the Engine and dropped with it
// (Platform/Core/RunState.h), so every Engine starts from nothing and a run cannot leak into
// the next: tests make one per case.
// One Engine runs at a time. When it is destroyed the application quits (if it had not), then
// tasks are killed (their locals may hold references to objects), tweens are killed, every
// object is destroyed with its destroy hooks, and only then does the rest of the state go.
//
// Step hooks. AddStepHook adds work to one step of every frame and returns the handle that
// removes it; the hook runs until the handle is removed or destroyed, or the engine goes.
// Hooks of a step run in the order they were added. A hook removed while hooks run (by
// itself or another) does not run again, even later in that same step; a hook added while
// hooks run first runs at the next visit of its step (in the same step if that is the one
// running now).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"

enum class FrameStep { Clock, Input, Tweens, Draw, EndOfFrame, Quit };

struct EngineConfig {
    uint64_t seed = 1;  // seeds the engine's Random
};

// Removes its step hook when removed or destroyed; moving passes the hook on. Removing a hook
// whose engine has gone, or twice, does nothing.
class [[nodiscard("a step hook lives as long as its handle: keep the StepHook")]] StepHook {
public:
    StepHook() = default;
    ~StepHook() {
        Remove();
    }
    StepHook(StepHook && o) noexcept : _id(o._id) {
        o._id = 0;
    }
    StepHook& operator=(StepHook&& o) noexcept {
        if (this != &o) {
            Remove();
            _id = o._id;
            o._id = 0;
        }
        return *this;
    }
    StepHook(const StepHook&) = delete;
    StepHook& operator=(const StepHook&) = delete;

    void Remove();
    // Whether the hook is still in place.
    bool IsActive() const;

private:
    friend class Engine;
    explicit StepHook(uint64_t id) : _id(id) {}
    uint64_t _id = 0;  // never repeats within the process; 0 is no hook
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

    // The window has the player's focus (the page is shown); told by the driver.
    void SetFocused(bool focused);
    bool Focused() const { return _focused; }
    // Whether the game may offer to quit: a window can close itself, a page can't (the web
    // driver says so).
    void SetCanQuit(bool canQuit) { _canQuit = canQuit; }

    // Adds work to a step of every frame (Quit hooks run once, at quit), for as long as the
    // returned handle lives.
    StepHook AddStepHook(FrameStep step, std::function<void()> hook);

    static Engine* Current() { return s_current; }

private:
    friend class StepHook;
    friend class Application;
    struct State;
    struct Hook {
        uint64_t id;
        FrameStep step;
        std::function<void()> run;
        bool removed = false;  // swept once no hook is running
    };
    void RunHooks(FrameStep step) {
        if (!_hooks.empty()) RunHooksOf(step);
    }
    void RunHooksOf(FrameStep step);
    // A step in which the game stands still (under an advertisement, or paused by itself, when
    // its interface still answers presses).
    void RunStandingStep(int64_t stepNs, bool interfaceAnswers);
    void TellFocusChanges();
    void RemoveHook(uint64_t id);
    bool HasHook(uint64_t id) const;

    std::unique_ptr<State> _state;  // the run's state; made first, dropped last
    // Boxed: a hook that adds hooks while it runs must not be moved under its own feet.
    std::vector<std::unique_ptr<Hook>> _hooks;
    int _runningHooks = 0;  // nesting of RunHooks: removed hooks are swept once it is 0
    bool _removedHooks = false;
    bool _quit = false;
    bool _quitRequested = false;
    bool _focused = true;
    std::vector<bool> _focusChanges;  // since the last step told them
    bool _canQuit = true;
    static inline Engine* s_current = nullptr;
    static inline uint64_t s_nextHookId = 1;
};

// The game's way to end the run (a script's quit line, the window closing).
class Application {
public:
    // Asks the running engine to quit at the end of this frame.
    static void Quit();
    static bool IsQuitRequested();
    // Whether this build lets the game end itself (a quit button): not in a browser's page.
    static bool CanQuit();
};
