#pragma once
// Whether the game has stopped itself: its pause panel is up. The frame loop then runs paused
// steps (Engine.h): as under a full-screen advertisement (FullScreenCover.h) the game's frames
// and clocks stand still, nothing moves and nothing counts down, but the interface is drawn
// and a press still reaches its buttons, so that the panel that is up can be answered.
//
// Main thread only. The game begins and ends it; it belongs to the running engine: a new one
// starts unpaused.

#include "Platform/Core/RunState.h"

// The pause of one run (the Engine holds it; see RunState.h).
struct GamePauseState {
    bool paused = false;
};

class GamePause {
public:
    static void Begin() { RunState<GamePauseState>::Get().paused = true; }
    static void End() { RunState<GamePauseState>::Get().paused = false; }
    static bool Active() { return RunState<GamePauseState>::Get().paused; }
};
