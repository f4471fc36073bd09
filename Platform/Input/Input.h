#pragma once
// Pointer input: the primary button (a mouse's left button or a finger) and the pointer's
// screen position in pixels, origin bottom left.
//
// The state a frame sees is fixed at the frame's input step: a press handed in between
// frames (by the window driver, or injected by a script or a test) is "down this frame" in
// exactly the next frame, and the pointer stands where the press was. The pointer state
// belongs to the running engine: a new engine starts with nothing pending, the button up.

#include <deque>

#include "Platform/Core/Math.h"
#include "Platform/Core/RunState.h"

// The pointer of one run (the Engine holds it; see RunState.h).
struct InputState {
    struct Pending {
        enum Kind { Press, Move, Release } kind;
        Vector2 position;
    };
    std::deque<Pending> pending;
    Vector2 position{0, 0};
    bool downThisFrame = false;
    bool held = false;
};

class Input {
public:
    // Whether the primary button went down in this frame (button 0 only).
    static bool GetMouseButtonDown(int button);
    static Vector2 mousePosition() { return RunState<InputState>::Get().position; }

    // Drivers and tests: a press at a screen point, seen in the next frame.
    static void InjectPress(Vector2 screenPosition);
    // Window driver: the pointer moved or the button was let go.
    static void InjectMove(Vector2 screenPosition);
    static void InjectRelease();

    // Frame loop only: fixes this frame's state (one press at most per frame; further
    // presses wait for the following frames).
    static void BeginFrame();
    // Frame loop only, for a step the game does not see (a full-screen advertisement covers
    // it): presses handed in meanwhile land on the advertisement, not on the game, and are
    // dropped; moves and releases still apply.
    static void DiscardPresses();
};
