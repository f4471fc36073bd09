#pragma once
// The screen the game draws to: its size in pixels and its dots per inch.
//
// The headless driver uses the 1080 x 1920 reference screen at 440 dpi; the window driver
// sets the real values whenever the window changes.

class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    static float dpi() { return s_dpi; }
    // Drivers only.
    static void Set(int width, int height, float dpi) {
        s_width = width > 0 ? width : 1;
        s_height = height > 0 ? height : 1;
        s_dpi = dpi;
    }
    static void Reset() { Set(1080, 1920, 440.0f); }

private:
    static inline int s_width = 1080;
    static inline int s_height = 1920;
    static inline float s_dpi = 440.0f;
};
