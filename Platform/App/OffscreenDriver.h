#pragma once
// Runs the engine at the fixed step of 1/60 s with a real GL ES renderer and no display:
// SDL's offscreen video driver, a hidden frame of a chosen size. The screenshot mode, the
// render tests and the benchmarks use it; each Frame is one engine frame, and nothing is drawn
// until asked (RenderNow, Capture). What is drawn is what the window draws: the game, then the
// services' overlays (the banner strip, a full-screen advertisement, the consent form) by the
// same painter (ServiceOverlay.h).

#include <memory>
#include <string>
#include <utility>

#include "Platform/App/Driver.h"
#include "Platform/App/Engine.h"
#include "Platform/App/GlWindow.h"
#include "Platform/Render/GlesRenderer.h"

struct OffscreenConfig {
    int width = 540, height = 960;  // the frame in pixels, which the Screen takes on at once
    int samples = 4;                // multisampling of the frame; 0 for none
    RenderConfig render;
};

class OffscreenDriver final : public Driver {
public:
    OffscreenDriver(Engine& engine, OffscreenConfig config)
        : _engine(engine), _config(std::move(config)) {}
    ~OffscreenDriver() override;

    // Makes the frame and the renderer; false with a message when no GL ES context can be made.
    bool Init(std::string& error) override;
    void Frame() override { _engine.RunFrame(Time::FixedStepNs); }
    void Shutdown() override;

    GlesRenderer& Renderer() { return *_renderer; }
    GlWindow& Window() { return *_window; }

    // Runs fixed-step steps until seconds of run time have passed (or the game quits); run
    // time and game time part only under a full-screen advertisement (Time.h).
    void RunUntil(double seconds) { _engine.RunUntil(seconds); }
    // Draws the engine's state now and waits until the frame is finished.
    void RenderNow();
    // The picture of the engine's state now, to path as PNG.
    bool Capture(const std::string& path, std::string& error);

private:
    Engine& _engine;
    OffscreenConfig _config;
    std::unique_ptr<GlWindow> _window;
    std::unique_ptr<GlesRenderer> _renderer;
};
