#pragma once
// Runs the engine at the fixed step of 1/60 s with a real GL ES renderer and no display:
// SDL's offscreen video driver, a hidden frame of a chosen size. The screenshot mode, the
// render tests and the benchmarks use it; nothing is drawn until asked (Capture, Render).

#include <memory>
#include <string>

#include "Platform/App/Engine.h"
#include "Platform/App/GlWindow.h"
#include "Platform/Render/GlesRenderer.h"

class OffscreenDriver {
public:
    explicit OffscreenDriver(Engine& engine) : _engine(engine) {}
    ~OffscreenDriver();

    // Multisampling of the frame (set before Open); 0 for none.
    int samples = 4;

    // Makes the frame (width x height pixels, which the Screen takes on at once) and the
    // renderer; false with a message when no GL ES context can be made.
    bool Open(int width, int height, const RenderConfig& config, std::string& error);
    GlesRenderer& Renderer() { return *_renderer; }
    GlWindow& Window() { return *_window; }

    // Runs fixed-step steps until seconds of run time have passed (or the game quits); run
    // time and game time part only under a full-screen advertisement (Time.h).
    void RunUntil(double seconds) { _engine.RunUntil(seconds); }
    // Draws the engine's state now and waits until the frame is finished.
    void RenderNow();
    // RunUntil(seconds), then the picture to path as PNG.
    bool RunAndCapture(double seconds, const std::string& path, std::string& error);

private:
    Engine& _engine;
    std::unique_ptr<GlWindow> _window;
    std::unique_ptr<GlesRenderer> _renderer;
};
