#pragma once
// Hands the frame's press to the buttons.
//
// When: at the frame's input step, right after the pointer state is fixed and before any
// Start or Update, so a click's handlers have run by the time the frame's objects look at
// the press. A press clicks at most one button, once: the dispatch runs once a frame and
// the input layer holds each press down for exactly one frame.
//
// Which button: the top-most usable one under the pointer (see Canvas.h for the draw order
// and Button.h for "usable"). Buttons that are not usable are passed over, so a switched-off
// button does not shield one beneath it; an enabled Image with raycastTarget does, and a
// press on it clicks nothing under it. Nothing fully transparent (a group opacity of zero on
// it or above it) takes a press, nor does anything where a RectMask above it clips it away:
// what the player cannot see cannot catch a finger.
//
// The press is not used up: Input still reports it, so the scene's own ray casts see every
// press, on a button or not; PressTakenByButton tells a screen-wide listener (the tap to
// start) that the press was meant for a button, and PressTakenByInterface that it landed on the
// interface: a button, or an image that shields what is under it (a page over the screen).

#include "Platform/Core/Math.h"
#include "Platform/Core/RunState.h"

class Button;

// The press dispatch of one run (the Engine holds it; see RunState.h).
struct UIInputState {
    bool pressTaken = false;        // this frame's press clicked a button
    bool pressOnInterface = false;  // ... or landed on an image that shields what is under it
};

class UIInput {
public:
    // Frame loop only: clicks the button under this frame's press, if any.
    static void DispatchPress();
    // The button that a press at the screen point (pixels, origin bottom left) would click
    // now, or nullptr.
    static Button* HitTest(Vector2 screenPoint);
    // What is top-most under a screen point: the button a press would click (or nullptr), and
    // whether the point is on the interface at all (that button, or a shielding image).
    struct Hit {
        Button* button = nullptr;
        bool onInterface = false;
    };
    static Hit HitTestInterface(Vector2 screenPoint);
    // Whether this frame's press clicked a button.
    static bool PressTakenByButton() { return RunState<UIInputState>::Get().pressTaken; }
    // Whether this frame's press clicked a button or landed on a shielding image.
    static bool PressTakenByInterface() { return RunState<UIInputState>::Get().pressOnInterface; }
};
