#pragma once
// Whether something full-screen covers the game: a shown advertisement. On a phone the app
// under it loses the screen and is paused; the frame loop does the same for every driver
// while this is set (Engine.h): the game's frames and clocks stand still until it lifts.
//
// Main thread only. The ad SDK's adapter sets it when an advertisement goes on screen and
// clears it when it has closed.

class FullScreenCover {
public:
    static void Begin() { s_covered = true; }
    static void End() { s_covered = false; }
    static bool Active() { return s_covered; }
    static void Reset() { s_covered = false; }

private:
    static inline bool s_covered = false;
};
