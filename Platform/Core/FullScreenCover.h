#pragma once
// Whether something full-screen covers the game: a shown advertisement. On a phone the app
// under it loses the screen and is paused; the frame loop does the same for every driver
// while this is set (Engine.h): the game's frames and clocks stand still until it lifts.
//
// Main thread only. The ad SDK's adapter sets it when an advertisement goes on screen and
// clears it when it has closed. The cover belongs to the running engine: a new one starts
// uncovered.

#include "Platform/Core/RunState.h"

// The cover of one run (the Engine holds it; see RunState.h).
struct FullScreenCoverState {
    bool covered = false;
};

class FullScreenCover {
public:
    static void Begin() { RunState<FullScreenCoverState>::Get().covered = true; }
    static void End() { RunState<FullScreenCoverState>::Get().covered = false; }
    static bool Active() { return RunState<FullScreenCoverState>::Get().covered; }
};
