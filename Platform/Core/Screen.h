#pragma once
// The screen the game draws to: its size in pixels and its dots per inch.
//
// The headless driver uses the 1080 x 1920 reference screen at 440 dpi (what every engine
// starts with); the window driver sets the real values whenever the window changes.

#include "Platform/Core/RunState.h"

// The screen of one run (the Engine holds it; see RunState.h).
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 440.0f;
};

class Screen {
public:
    static int width() { return RunState<ScreenState>::Get().width; }
    static int height() { return RunState<ScreenState>::Get().height; }
    static float dpi() { return RunState<ScreenState>::Get().dpi; }
    // Drivers only.
    static void Set(int width, int height, float dpi) {
        ScreenState& s = RunState<ScreenState>::Get();
        s.width = width > 0 ? width : 1;
        s.height = height > 0 ? height : 1;
        s.dpi = dpi;
    }
};
