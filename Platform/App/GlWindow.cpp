/*
 * Opens an SDL window with a GL ES 3.0 context, presents its frames and answers questions about
 * its size, density and back buffer. Open does all the setup and the destructor undoes it, even
 * when Open gives up halfway. UseOffscreenDriver has to come before Open, because SDL picks its
 * video driver when the subsystem starts.
 */
#include "Platform/App/GlWindow.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "Platform/UI/Canvas.h"

namespace {
// SDL reads these attributes while it creates the window and the context, so this runs before each
// attempt; the reset drops what the last one asked for.
void RequestContext(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}
}  // namespace

void GlWindow::UseOffscreenDriver() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

std::unique_ptr<GlWindow> GlWindow::Open(const GlWindowConfig& config, std::string& error) {
    // GL ES through EGL also on desktop X11, where SDL would otherwise pick desktop GL.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // SIGINT and SIGTERM end the run as every signal does (QuitSignals.h), not as a closed
    // window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("can't start SDL's video: ") + SDL_GetError();
        return nullptr;
    }
    // Made only once the video subsystem has started, so the destructor's SDL_QuitSubSystem
    // matches a successful start.
    std::unique_ptr<GlWindow> w(new GlWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= config.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    // With samples at 4 this tries 4, then no multisampling. The window is made anew each time, as
    // its pixel format is fixed at creation.
    for (int samples : {config.samples, 0}) {
        RequestContext(samples);
        w->_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
        if (w->_window) w->_context = SDL_GL_CreateContext(w->_window);
        if (w->_context) break;
        // Read before the window is destroyed, since later SDL calls may replace the message.
        error = std::string("can't make a GL ES 3.0 context: ") + SDL_GetError();
        if (w->_window) SDL_DestroyWindow(w->_window);
        // Cleared so that the destructor doesn't destroy the same window again.
        w->_window = nullptr;
        if (samples == 0) break;
    }
    if (!w->_context) return nullptr;  // the destructor gives the video subsystem back
    SDL_GL_MakeCurrent(w->_window, w->_context);
    // A failed multisampled attempt may have left its message here although the second one worked.
    error.clear();
    return w;
}

GlWindow::~GlWindow() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In pixels, where WindowSize is in screen units: on a high-density display a 540x960 window may
// have a 1080x1920 drawable.
void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void GlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(_window, &width, &height);
}

float GlWindow::Dpi() const {
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        return ddpi;
    // The display gave no usable density, so one is worked out from the drawable's size.
    int w, h;
    DrawableSize(w, h);
    return DensityFor(w, h);
}

float GlWindow::DensityFor(int width, int height) {
    // The tighter side decides: twice the reference size both ways gives 880, but twice the width
    // at the reference height stays at 440.
    return 440.0f * std::min(static_cast<float>(width) / Canvas::ReferenceWidth,
                             static_cast<float>(height) / Canvas::ReferenceHeight);
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(_window);
}

int GlWindow::BufferAge() const {
    // SDL's offscreen driver draws into a pbuffer, on which a swap has no effect.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && std::string_view(driver) == "offscreen")
        return 1;
    // SDL makes GL ES contexts through EGL (SDL_HINT_OPENGL_ES_DRIVER); with another
    // interface there is no current EGL surface, and no age.
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return 0;
    // Negative means not asked yet; the extension list is searched once and the answer kept. Names
    // are compared whole, so a longer name containing this one doesn't count.
    if (_reportsAge < 0) {
        _reportsAge = 0;
        const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
        std::istringstream names(extensions ? extensions : "");
        for (std::string name; names >> name;)
            if (name == "EGL_EXT_buffer_age") _reportsAge = 1;
    }
    EGLint age = 0;
    // An age of 0 says the back buffer's contents can't be relied on; 1 says it holds the last
    // frame.
    if (!_reportsAge || !eglQuerySurface(display, surface, EGL_BUFFER_AGE_EXT, &age)) return 0;
    return std::max(0, static_cast<int>(age));
}

std::string GlWindow::Describe() const {
    auto str = [](GLenum what) {
        // glGetString gives null when no context is current, which shows as "?".
        const auto* s = reinterpret_cast<const char*>(glGetString(what));
        return std::string(s ? s : "?");
    };
    int samples = 0;
    // Asks for the sample count actually obtained, which may differ from the one requested.
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    return str(GL_VERSION) + " on " + str(GL_RENDERER) + ", " + std::to_string(samples) +
           "x multisampling";
}
