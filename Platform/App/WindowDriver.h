#pragma once
// The window driver: the game in an SDL2 window with a GL ES 3.0 renderer and SDL_mixer sound.
//
// Each Frame reads the window's events (the primary pointer, a mouse's left
// button or the first finger down, goes to Input in screen pixels with the origin bottom
// left; presses on the services' overlays go to them instead, see ServiceOverlay.h), keeps
// the Screen at the drawable's size and the display's dpi, runs one frame whose step is the
// real time since the last one (at most MaxStepNs, so a stalled window doesn't leap), draws it
// at the frame's draw step and shows it, and sleeps out the rest of 1 / targetFrameRate (60
// when the game has set none). A frame whose picture is the one on the screen already is
// neither drawn nor shown (RenderChanged, RenderBackend.h), so a game at rest costs its steps
// and the sleep only, and over a still scene only what moved is drawn again, as far as the
// window tells which picture its buffer holds (GlWindow::BufferAge); a window the system
// uncovered or resized is drawn again in any case.
// Closing the window quits the application; the window losing focus (or being minimised)
// and getting it back are told to the engine (SetFocused). The window, the renderer
// and the sound are made by Init (Driver.h).
//
// While a full-screen advertisement covers the game the passes go on (the advertisement is
// drawn, the run clock moves) but the engine runs covered steps, in which the game's clock
// stands still (Engine.h); the first frame after the cover is capped like any other, so
// however long the last covered pass took, the game resumes with at most MaxStepNs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Platform/App/Driver.h"
#include "Platform/App/Engine.h"
#include "Platform/App/GlWindow.h"
#include "Platform/Render/GlesRenderer.h"

class WindowDriver final : public Driver {
public:
    // The longest step a frame is given, whatever time passed since the one before.
    static constexpr int64_t MaxStepNs = 100'000'000;
    // Where the loop reads the time and waits: the system's performance counter and SDL's
    // delay unless a test hands in its own.
    struct Clock {
        std::function<int64_t()> nowNs;
        std::function<void(int64_t)> waitNs;
    };

    WindowDriver(Engine& engine, GlWindowConfig window, RenderConfig render);
    ~WindowDriver() override;
    void UseClock(Clock clock) { _clock = std::move(clock); }

    // Opens the window, the renderer and the sound (a missing sound device is logged and
    // leaves the null sound); false with a message when there can be no window.
    bool Init(std::string& error) override;
    // One pass of the loop: events, one step at the real time since the last (covered or
    // not), the picture, the wait.
    void Frame() override;
    void Shutdown() override;

    GlesRenderer& Renderer() { return *_renderer; }
    // The frames drawn and shown so far: a frame that would show the picture already on the
    // screen is neither drawn nor shown (GlesRenderer::RenderChanged).
    int64_t FramesShown() const { return _framesShown; }

private:
    void PumpEvents();
    void UpdateScreen();
    Vector2 ToScreen(float windowX, float windowY) const;

    Engine& _engine;
    GlWindowConfig _windowConfig;
    RenderConfig _renderConfig;
    Clock _clock;
    std::unique_ptr<GlWindow> _window;
    std::unique_ptr<GlesRenderer> _renderer;
    StepHook _drawHook;  // draws with _renderer; removed before the renderer goes
    bool _audioOpen = false;
    int64_t _finger = -1;   // the touch that is the primary pointer, -1 when none
    bool _running = false;  // a Frame has run, so _lastNs holds its start
    int64_t _lastNs = 0;
    bool _drew = false;  // this frame's draw step drew a new picture
    int64_t _framesShown = 0;
};
