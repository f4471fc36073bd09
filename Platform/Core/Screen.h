#pragma once
// The screen the game draws to: its size in pixels, its dots per inch, and its safe area.
//
// The headless driver uses the 1080 x 1920 reference screen at 440 dpi (what every engine
// starts with); the window driver sets the real values whenever the window changes.
//
// The safe area is the part of the screen a phone keeps clear of its notch, its rounded
// corners and its home bar: the insets are the pixels lost on each side (all zero unless the
// driver knows better; the page reads them from the browser's env(safe-area-inset-*)).
// Whatever the player must see or press whole goes inside it (UI/SafeArea.h); what only fills
// the screen (a backdrop, a cover) need not.

#include "Platform/Core/RunState.h"

// Pixels lost to the screen's edges on each side.
struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

// The screen of one run (the Engine holds it; see RunState.h).
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 440.0f;
    ScreenInsets safeInsets{};
};

class Screen {
public:
    static int width() { return RunState<ScreenState>::Get().width; }
    static int height() { return RunState<ScreenState>::Get().height; }
    static float dpi() { return RunState<ScreenState>::Get().dpi; }
    static const ScreenInsets& safeInsets() { return RunState<ScreenState>::Get().safeInsets; }
    // Drivers only.
    static void Set(int width, int height, float dpi) {
        ScreenState& s = RunState<ScreenState>::Get();
        s.width = width > 0 ? width : 1;
        s.height = height > 0 ? height : 1;
        s.dpi = dpi;
    }
    // Drivers only: negative insets are none, and insets never take more than the screen.
    static void SetSafeInsets(ScreenInsets insets) {
        ScreenState& s = RunState<ScreenState>::Get();
        auto clamp = [](float v, float most) { return v > 0 ? (v < most ? v : most) : 0.0f; };
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        insets.left = clamp(insets.left, w * 0.5f);
        insets.right = clamp(insets.right, w * 0.5f);
        insets.top = clamp(insets.top, h * 0.5f);
        insets.bottom = clamp(insets.bottom, h * 0.5f);
        s.safeInsets = insets;
    }
};
