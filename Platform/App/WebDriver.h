#pragma once
// The web driver: the game in a browser page, on a WebGL 2 canvas, through emscripten's
// html5.h (no SDL in the page).
//
// The page's animation frame calls Frame (emscripten_set_main_loop, Driver.h). Each Frame applies
// the pointer events that arrived since the last one (the first finger or the mouse's left button
// is the primary pointer; presses on the services' overlays go to them, as in the window), keeps
// the canvas's drawing buffer at its CSS size times the device's pixel ratio (so resizes, the
// address bar showing and hiding, and orientation changes follow) and the screen's safe area
// at the page's safe-area insets (a notch, a home bar), and runs one step at the real time since
// the last frame, at most MaxStepNs, drawn by the GL ES 3 renderer; the canvas keeps its pixels
// between the frames drawn, so over a still scene only what moved is drawn again. While the page is
// hidden the game is paused as a phone pauses an app in the background: no steps run, and the first
// one after it is capped like any stall; the game is told (Engine::SetFocused), so that it opens
// on its own pause when the page is shown again. A page can't quit (Application::CanQuit). A
// full-screen advertisement is handled by the engine's
// covered steps, as on every driver. A lost WebGL context (a phone takes the GPU back) stops the
// drawing, not the game; when the browser gives it back, the renderer makes all its GL objects
// again and the next frame is drawn whole. The page is told of the first frame drawn
// (Module.onFirstFrame), when its loading screen gives way to the game. Sound goes through the
// page's Web Audio (WebAudio.h), heard from the player's first touch on, and haptics through
// navigator.vibrate where the browser has it (WebVibration.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/App/Driver.h"
#include "Platform/App/Engine.h"
#include "Platform/Core/Math.h"
#include "Platform/Render/GlesRenderer.h"

struct WebConfig {
    std::string canvas = "#canvas";  // the CSS selector of the page's canvas
    RenderConfig render{};
};

class WebDriver final : public Driver {
public:
    static constexpr int64_t MaxStepNs = 100'000'000;

    WebDriver(Engine& engine, WebConfig config);
    ~WebDriver() override;

    // Makes the WebGL 2 context and the renderer and listens to the page's events; false
    // with a message when the browser gives no WebGL 2.
    bool Init(std::string& error) override;
    void Frame() override;
    void Shutdown() override;

    bool Hidden() const { return _hidden; }
    // The next frame is drawn whole even if it shows the picture on the canvas already (a
    // canvas left alone keeps its pixels, and a frame over a still scene draws only what
    // moved), for a reader that wants a frame drawn from nothing.
    void RedrawNextFrame();

    // Called by the page's event handlers (WebDriver.cpp); positions in CSS pixels from the
    // canvas's top left.
    enum class PointerKind { Press, Move, Release };
    void QueuePointer(PointerKind kind, double cssX, double cssY);
    void SetHidden(bool hidden);
    // The page's WebGL context went (the phone took the GPU back) and came back empty: the
    // game goes on meanwhile, undrawn, and the renderer makes everything again on the new one.
    void ContextLost();
    void ContextRestored();
    bool IsContextLost() const { return _contextLost; }
    int64_t finger = -1;  // the touch that is the primary pointer, -1 when none

private:
    void UpdateScreen();

    struct PointerEvent {
        PointerKind kind;
        double cssX, cssY;
    };
    Engine& _engine;
    WebConfig _config;
    intptr_t _context = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::unique_ptr<GlesRenderer> _renderer;
    StepHook _drawHook;
    std::vector<PointerEvent> _pointer;  // arrived since the last Frame
    double _cssWidth = 1, _cssHeight = 1;
    bool _hidden = false;
    bool _running = false;
    bool _backendsOpen = false;  // the page's sound and vibration are the engine's
    double _lastMs = 0;
    int64_t _drawnFrames = 0;
    bool _firstFrameTold = false;  // Module.onFirstFrame, for the page's loading screen
    bool _contextLost = false;
    int _screenAge = 1;  // the canvas keeps the frame drawn last (GlesRenderer::ScreenAge)
};
