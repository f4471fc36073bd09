#pragma once
// Pointer input: the primary button (a mouse's left button or a finger) and the pointer's
// screen position in pixels, origin bottom left.
//
// The state a frame sees is fixed at the frame's input step: a press handed in between
// frames (by the window driver, or injected by a script or a test) is "down this frame" in
// exactly the next frame, and the pointer stands where the press was.

#include <deque>

#include "Platform/Core/Math.h"

class Input {
public:
    // Whether the primary button went down in this frame (button 0 only).
    static bool GetMouseButtonDown(int button);
    // Whether the primary button is held.
    static bool GetMouseButton(int button);
    static Vector2 mousePosition() { return s_position; }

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
    static void Reset();

private:
    struct Pending {
        enum Kind { Press, Move, Release } kind;
        Vector2 position;
    };
    static inline std::deque<Pending> s_pending;
    static inline Vector2 s_position{0, 0};
    static inline bool s_downThisFrame = false;
    static inline bool s_held = false;
};
