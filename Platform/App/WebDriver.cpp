#include "Platform/App/WebDriver.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "Platform/App/ServiceOverlay.h"
#include "Platform/Audio/AudioBackend.h"
#include "Platform/Audio/WebAudio.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Screen.h"
#include "Platform/Input/Input.h"
#include "Platform/Services/Haptics.h"
#include "Platform/Services/WebVibration.h"
#include "Platform/UI/CanvasPainter.h"

namespace {
// The reference phone's density at 1080 pixels across, as offscreen windows use: the page
// knows no real dpi, only its pixel ratio (96 dpi per CSS pixel ratio unit).
float DpiOf(double pixelRatio) {
    return static_cast<float>(96.0 * pixelRatio * 440.0 / 432.0);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto* driver = static_cast<WebDriver*>(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const double x = t.targetX, y = t.targetY;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && driver->finger < 0) {
            driver->finger = t.identifier;
            driver->QueuePointer(WebDriver::PointerKind::Press, x, y);
        } else if (t.identifier == driver->finger) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                driver->QueuePointer(WebDriver::PointerKind::Move, x, y);
            } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                driver->finger = -1;
                driver->QueuePointer(WebDriver::PointerKind::Release, x, y);
            }
        }
    }
    return EM_TRUE;  // no emulated mouse events after touches: the finger already counted
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* driver = static_cast<WebDriver*>(data);
    const double x = e->targetX, y = e->targetY;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
        driver->QueuePointer(WebDriver::PointerKind::Move, x, y);
    else if (e->button == 0)
        driver->QueuePointer(type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebDriver::PointerKind::Press
                                                                : WebDriver::PointerKind::Release,
                             x, y);
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    static_cast<WebDriver*>(data)->SetHidden(e->hidden != 0);
    return EM_FALSE;
}

// True tells the browser the page will make its GL objects again, so it gives the context back.
EM_BOOL OnContextLost(int, const void*, void* data) {
    static_cast<WebDriver*>(data)->ContextLost();
    return EM_TRUE;
}
EM_BOOL OnContextRestored(int, const void*, void* data) {
    static_cast<WebDriver*>(data)->ContextRestored();
    return EM_TRUE;
}

// The page's safe-area insets in CSS pixels, left, top, right, bottom: the padding of its
// #safe element, which is env(safe-area-inset-*) (Program/web/index.html); none without one.
// clang-format off
EM_JS(void, tl_web_safe_insets, (double* out), {
    const probe = document.getElementById('safe');
    const style = probe ? getComputedStyle(probe) : null;
    const sides = ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'];
    for (let i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = style ? parseFloat(style[sides[i]]) || 0 : 0;
});
// clang-format on

// Every page event the driver hears, in one list: bound with the driver, and unbound with
// none, so Shutdown can't leave a handler pointing at a driver that is gone.
void ListenToPage(const char* canvas, WebDriver* driver) {
    const em_touch_callback_func touch = driver ? OnTouch : nullptr;
    const em_mouse_callback_func mouse = driver ? OnMouse : nullptr;
    emscripten_set_touchstart_callback(canvas, driver, EM_TRUE, touch);
    emscripten_set_touchmove_callback(canvas, driver, EM_TRUE, touch);
    emscripten_set_touchend_callback(canvas, driver, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(canvas, driver, EM_TRUE, touch);
    emscripten_set_mousedown_callback(canvas, driver, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(canvas, driver, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(canvas, driver, EM_TRUE, mouse);
    emscripten_set_visibilitychange_callback(driver, EM_FALSE, driver ? OnVisibility : nullptr);
    emscripten_set_webglcontextlost_callback(canvas, driver, EM_FALSE,
                                             driver ? OnContextLost : nullptr);
    emscripten_set_webglcontextrestored_callback(canvas, driver, EM_FALSE,
                                                 driver ? OnContextRestored : nullptr);
}
}  // namespace

WebDriver::WebDriver(Engine& engine, WebConfig config)
    : _engine(engine), _config(std::move(config)) {}

WebDriver::~WebDriver() {
    Shutdown();
}

void WebDriver::Shutdown() {
    _drawHook.Remove();
    ListenToPage(_config.canvas.c_str(), nullptr);
    if (_backendsOpen) {
        AudioBackend::Install(nullptr);  // back to the null sound
        Haptics::Install(nullptr);
    }
    _backendsOpen = false;
    if (_renderer) _renderer->Shutdown();
    _renderer.reset();
    if (_context) emscripten_webgl_destroy_context(_context);
    _context = 0;
}

bool WebDriver::Init(std::string& error) {
    _engine.SetCanQuit(false);  // a page can't close itself
    // The page makes this context first, with the same attributes, while it downloads the
    // game (Program/web/index.html): the browser hands that one back here.
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.antialias = EM_TRUE;
    attributes.depth = EM_TRUE;
    // The canvas keeps its pixels between the frames drawn, so a frame over a still scene
    // draws only what changed (ScreenAge 1 below).
    attributes.preserveDrawingBuffer = EM_TRUE;
    // The renderer uses WebGL 2 as it comes; turning every extension on asks the browser for
    // each in turn, tens of milliseconds of the page's start.
    attributes.enableExtensionsByDefault = EM_FALSE;
    const char* canvas = _config.canvas.c_str();
    // The canvas at its size first (the page gives it that size too), so that the context's
    // buffers are made once: a resize makes them again, once for the width and once for the
    // height.
    UpdateScreen();
    _context = emscripten_webgl_create_context(canvas, &attributes);
    if (_context <= 0) {
        error = "the browser gives no WebGL 2 context on " + _config.canvas;
        _context = 0;
        return false;
    }
    emscripten_webgl_make_context_current(_context);
    // A context the page made first keeps the attributes it was made with: one that does not
    // keep its pixels gets whole frames.
    EmscriptenWebGLContextAttributes got;
    if (emscripten_webgl_get_context_attributes(_context, &got) == EMSCRIPTEN_RESULT_SUCCESS &&
        !got.preserveDrawingBuffer) {
        Log::Error(
            "Page: the canvas's WebGL context does not keep its pixels; every frame is "
            "drawn whole");
        _screenAge = 0;
    }
    _renderer = std::make_unique<GlesRenderer>();
    _renderer->Prepare(_config.render);
    if (!_renderer->Init(_config.render, error)) {
        Shutdown();
        return false;
    }
    // The game's canvases, then the services' overlays over them.
    _renderer->AddPainter(&CanvasPainter::Paint);
    _renderer->AddPainter(&ServiceOverlay::Paint);
    Log::Info("Page: WebGL 2 on " + _config.canvas + " at " + std::to_string(Screen::width()) +
              " x " + std::to_string(Screen::height()));

    ListenToPage(canvas, this);
    AudioBackend::Install(std::make_unique<WebAudio>());
    _backendsOpen = true;
    Haptics::Install(std::make_unique<WebVibration>());

    // A frame that would show the picture already on the canvas leaves the canvas alone: the
    // page keeps showing it, and nothing is drawn.
    _drawHook = _engine.AddStepHook(FrameStep::Draw, [this] {
        if (_contextLost) return;  // nothing to draw on
        _renderer->NewFrame(Screen::width(), Screen::height());
        _renderer->ScreenAge(_screenAge);
        if (_renderer->RenderChanged()) _drawnFrames += 1;
    });
    return true;
}

void WebDriver::RedrawNextFrame() {
    if (_renderer) _renderer->ForgetPicture();
}

void WebDriver::QueuePointer(PointerKind kind, double cssX, double cssY) {
    _pointer.push_back({kind, cssX, cssY});
}

void WebDriver::SetHidden(bool hidden) {
    _hidden = hidden;
    // Told at the first step after it, so a page shown again opens on the game's pause.
    _engine.SetFocused(!hidden);
}

void WebDriver::ContextLost() {
    if (_contextLost) return;
    _contextLost = true;
    Log::Info("Page: the WebGL context was lost; the game goes on undrawn until it is back");
}

void WebDriver::ContextRestored() {
    if (!_contextLost || !_renderer) return;
    _contextLost = false;
    // (No extension to turn on again: the context was made with none, as the renderer uses
    // WebGL 2 as it comes.)
    emscripten_webgl_make_context_current(_context);
    std::string error;
    if (!_renderer->RestoreContext(error)) {
        Log::Error("Page: the WebGL context came back but can't be drawn on: " + error);
        _drawHook.Remove();
        return;
    }
    Log::Info("Page: the WebGL context is back; everything is drawn again");
}

void WebDriver::UpdateScreen() {
    // The drawing buffer follows the canvas's laid-out size at the device's pixel ratio, so
    // a phone's screen is drawn at its own pixels and a turn of the phone is followed.
    const char* canvas = _config.canvas.c_str();
    emscripten_get_element_css_size(canvas, &_cssWidth, &_cssHeight);
    _cssWidth = std::max(_cssWidth, 1.0);
    _cssHeight = std::max(_cssHeight, 1.0);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(_cssWidth * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(_cssHeight * ratio)));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(canvas, &cw, &ch);
    if (cw != w || ch != h) emscripten_set_canvas_element_size(canvas, w, h);
    Screen::Set(w, h, DpiOf(ratio));
    double css[4] = {0, 0, 0, 0};
    tl_web_safe_insets(css);
    const double sx = w / _cssWidth, sy = h / _cssHeight;
    Screen::SetSafeInsets({static_cast<float>(css[0] * sx), static_cast<float>(css[1] * sy),
                           static_cast<float>(css[2] * sx), static_cast<float>(css[3] * sy)});
}

void WebDriver::Frame() {
    const double nowMs = emscripten_get_now();
    if (!_running) {
        _lastMs = nowMs;
        _running = true;
    }
    UpdateScreen();
    // Screen pixels with the origin bottom left, as the engine's input reads them.
    const float sx = static_cast<float>(Screen::width() / _cssWidth);
    const float sy = static_cast<float>(Screen::height() / _cssHeight);
    for (const PointerEvent& e : _pointer) {
        const Vector2 p{static_cast<float>(e.cssX) * sx,
                        static_cast<float>(Screen::height()) - static_cast<float>(e.cssY) * sy};
        switch (e.kind) {
            case PointerKind::Press:
                ServiceOverlay::Press(p);
                break;
            case PointerKind::Move:
                Input::InjectMove(p);
                break;
            case PointerKind::Release:
                Input::InjectRelease();
                break;
        }
    }
    _pointer.clear();
    const int64_t stepNs =
        std::clamp(static_cast<int64_t>((nowMs - _lastMs) * 1e6), int64_t{1'000'000}, MaxStepNs);
    _lastMs = nowMs;
    // A page in the background is an app in the background: its game stands still.
    if (_hidden) return;
    _engine.RunFrame(stepNs);
    // The page's loading screen stays until there is a picture under it.
    if (_drawnFrames > 0 && !_firstFrameTold) {
        _firstFrameTold = true;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
}
