#include "Platform/App/WindowDriver.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Platform/App/ServiceOverlay.h"
#include "Platform/Audio/AudioBackend.h"
#include "Platform/Audio/SdlMixerAudio.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/CanvasPainter.h"

WindowDriver::WindowDriver(Engine& engine, GlWindowConfig window, RenderConfig render)
    : _engine(engine), _windowConfig(std::move(window)), _renderConfig(std::move(render)) {
    // Nanoseconds per counter tick: a 10 MHz counter gives 100, so 50,000 ticks read as 5 ms.
    const double tick = 1e9 / static_cast<double>(SDL_GetPerformanceFrequency());
    _clock.nowNs = [tick] {
        return static_cast<int64_t>(static_cast<double>(SDL_GetPerformanceCounter()) * tick);
    };
    // SDL_Delay takes whole milliseconds, so the rest is cut off: 15,900,000 ns sleeps for 15 ms.
    _clock.waitNs = [](int64_t ns) { SDL_Delay(static_cast<Uint32>(ns / 1'000'000)); };
}

WindowDriver::~WindowDriver() {
    Shutdown();
}

void WindowDriver::Shutdown() {
    _drawHook.Remove();
    // Install destroys the mixer backend, whose destructor closes the device, so the subsystem can
    // quit after it. The flag pairs that quit with the one SDL_InitSubSystem in Init.
    if (_audioOpen) {
        AudioBackend::Install(nullptr);  // back to the null sound before the device goes
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _audioOpen = false;
    }
    // The renderer goes while the window and its GL context still exist. Both pointers are null
    // after a failed Init.
    if (_renderer) _renderer->Shutdown();
    _renderer.reset();
    _window.reset();
}

bool WindowDriver::Init(std::string& error) {
    const GlWindowConfig& window = _windowConfig;
    const RenderConfig& render = _renderConfig;
    // The font atlas is baked while SDL makes the window and its context.
    _renderer = std::make_unique<GlesRenderer>();
    _renderer->Prepare(render);
    _window = GlWindow::Open(window, error);
    if (!_window) {
        _renderer.reset();
        return false;
    }
    // With no display SDL may fall back to a driver that shows nothing; unless that was asked
    // for (SDL_VIDEODRIVER), a window nobody sees is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        error = "no display (SDL found only its '" + name + "' video driver)";
        _renderer.reset();
        _window.reset();
        return false;
    }
    if (!_renderer->Init(render, error)) {
        _renderer.reset();
        _window.reset();
        return false;
    }
    // The game's canvases, then the services' overlays over them.
    _renderer->AddPainter(&CanvasPainter::Paint);
    _renderer->AddPainter(&ServiceOverlay::Paint);
    Log::Info("Window: " + _window->Describe());
    UpdateScreen();

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        std::string soundError;
        if (auto audio = SdlMixerAudio::Open(soundError)) {
            AudioBackend::Install(std::move(audio));
            _audioOpen = true;
        } else {
            Log::Error("No sound: " + soundError);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    } else {
        Log::Error(std::string("No sound: ") + SDL_GetError());
    }

    _drawHook = _engine.AddStepHook(FrameStep::Draw, [this] {
        _renderer->NewFrame(Screen::width(), Screen::height());
        _drew = _renderer->RenderChanged();
        if (_drew) ++_framesShown;
    });
    return true;
}

void WindowDriver::UpdateScreen() {
    int w = 1, h = 1;
    _window->DrawableSize(w, h);
    Screen::Set(w, h, _window->Dpi());
}

// Scales window units to drawable pixels and flips y. In a 540 x 960 window with a 1080 x 1920
// drawable, (100, 200) becomes (200, 1520). The max keeps a zero-sized window from dividing by
// zero.
Vector2 WindowDriver::ToScreen(float windowX, float windowY) const {
    int ww = 1, wh = 1;
    _window->WindowSize(ww, wh);
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(wh, 1));
    return {windowX * sx, static_cast<float>(Screen::height()) - windowY * sy};
}

void WindowDriver::PumpEvents() {
    auto press = [](Vector2 p) { ServiceOverlay::Press(p); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                    UpdateScreen();
                // A window the player has left is a phone's app in the background: the game
                // pauses itself, and opens on its pause when the player is back.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    _engine.SetFocused(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _engine.SetFocused(true);
                // The system may have dropped what the window showed: the next frame is drawn
                // whether or not it changed.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    _renderer->ForgetPicture();
                break;
            // Touches also arrive as mouse events marked SDL_TOUCH_MOUSEID; the finger events
            // below already carry them.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    press(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::InjectRelease();
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::InjectMove(
                        ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
                if (_finger < 0) {
                    _finger = e.tfinger.fingerId;
                    press({e.tfinger.x * static_cast<float>(Screen::width()),
                           (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())});
                }
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId == _finger)
                    Input::InjectMove(
                        {e.tfinger.x * static_cast<float>(Screen::width()),
                         (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())});
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId == _finger) {
                    _finger = -1;
                    Input::InjectRelease();
                }
                break;
            default:
                break;
        }
    }
}

void WindowDriver::Frame() {
    if (!_running) {
        _lastNs = _clock.nowNs();
        _running = true;
    }
    PumpEvents();
    UpdateScreen();
    const int64_t now = _clock.nowNs();
    const int64_t stepNs = std::clamp(now - _lastNs, int64_t{1'000'000}, MaxStepNs);
    _lastNs = now;
    _drew = false;
    // What the window's buffer holds, so that a frame over a still scene draws only what
    // changed since.
    _renderer->ScreenAge(_window->BufferAge());
    _engine.RunFrame(stepNs);
    // A frame that drew nothing new leaves the last one on the screen: no swap, whose back
    // buffer holds no picture we know.
    if (_drew) _window->Swap();
    // Wait out the rest of the frame's share of a second.
    const int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
    const int64_t frameNs = 1'000'000'000 / fps;
    const int64_t spentNs = _clock.nowNs() - now;
    if (spentNs + 1'000'000 < frameNs) _clock.waitNs(frameNs - spentNs);
}
