#pragma once
// An SDL2 window with an OpenGL ES 3.0 context, current on the calling (main) thread.
//
// The same class serves the player's window and the offscreen frames of screenshots, tests
// and benchmarks: UseOffscreenDriver before the first Open puts SDL on its "offscreen" video
// driver, which makes a real GL ES context (Mesa's software renderer through EGL) with no
// display at all. Sizes are in pixels of the drawable, which a high-DPI screen makes larger
// than the window's own size in points.

#include <memory>
#include <string>

struct SDL_Window;

struct GlWindowConfig {
    std::string title{};  // the program names its window
    int width = 540;      // in points; portrait by default
    int height = 960;
    bool visible = true;
    bool resizable = true;
    // Multisampling of the frame; 0 for none. Falls back to none if the driver refuses it.
    int samples = 4;
};

class GlWindow {
public:
    // The window, or nothing and a message saying why (no video driver, no GL ES 3 context).
    static std::unique_ptr<GlWindow> Open(const GlWindowConfig& config, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // SDL's offscreen video driver for every window opened from now on (before any Open).
    static void UseOffscreenDriver();

    SDL_Window* Handle() const { return _window; }
    // The drawable's size in pixels.
    void DrawableSize(int& width, int& height) const;
    // The window's size in points (what mouse positions are measured in).
    void WindowSize(int& width, int& height) const;
    // The display's dots per inch; without one (offscreen), DensityFor the drawable.
    float Dpi() const;
    // The reference phone's density (440 dpi at 1080 x 1920) scaled as the interface is, by
    // the factor that fits the reference to the frame: a landscape frame is as dense as a
    // portrait one of its height, so what is sized in density pixels (the banner) keeps its
    // share of the interface.
    static float DensityFor(int width, int height);
    // Shows the frame just drawn.
    void Swap();
    // Which frame the drawing buffer holds as a frame starts, counted in swaps back: 1 the
    // last one shown (the offscreen driver's surface keeps its pixels, as EGL's pbuffers do),
    // 2 the one before (two buffers taking turns), 0 not known. Where the system reports it
    // (EGL_EXT_buffer_age), as it reports it; else 0.
    int BufferAge() const;
    // The GL renderer and version, for the log.
    std::string Describe() const;

private:
    GlWindow() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    mutable int _reportsAge = -1;  // whether EGL reports buffer ages here; -1 not asked yet
};
