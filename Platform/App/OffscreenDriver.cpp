#include "Platform/App/OffscreenDriver.h"

#include <GLES3/gl3.h>

#include "Platform/App/Screenshot.h"
#include "Platform/App/ServiceOverlay.h"
#include "Platform/Core/Screen.h"
#include "Platform/UI/CanvasPainter.h"

OffscreenDriver::~OffscreenDriver() {
    Shutdown();
}

void OffscreenDriver::Shutdown() {
    if (_renderer) _renderer->Shutdown();
    _renderer.reset();
    _window.reset();
}

bool OffscreenDriver::Init(std::string& error) {
    const int width = _config.width, height = _config.height, samples = _config.samples;
    const RenderConfig& config = _config.render;
    // The font atlas is baked while SDL and EGL make the context: the two are most of the start.
    _renderer = std::make_unique<GlesRenderer>();
    _renderer->Prepare(config);
    GlWindow::UseOffscreenDriver();
    _window = GlWindow::Open({.width = width,
                              .height = height,
                              .visible = false,
                              .resizable = false,
                              .samples = samples},
                             error);
    if (!_window) {
        _renderer.reset();
        return false;
    }
    int w = width, h = height;
    _window->DrawableSize(w, h);
    Screen::Set(w, h, _window->Dpi());
    if (!_renderer->Init(config, error)) {
        _renderer.reset();
        _window.reset();
        return false;
    }
    // The game's canvases, then the services' overlays over them, as the window draws them, so
    // a picture shows what a player sees.
    _renderer->AddPainter(&CanvasPainter::Paint);
    _renderer->AddPainter(&ServiceOverlay::Paint);
    return true;
}

void OffscreenDriver::RenderNow() {
    _renderer->NewFrame(Screen::width(), Screen::height());
    _renderer->Render();
    glFinish();
}

bool OffscreenDriver::Capture(const std::string& path, std::string& error) {
    return Screenshot::Capture(*_renderer, path, error);
}
