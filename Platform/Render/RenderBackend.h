#pragma once
// The renderer's contract: Init, Shutdown, NewFrame, Render, ReadPixels.
//
// A driver makes the backend after its drawing context is current, calls Init once, then
// for every frame it presents NewFrame(width, height) with the screen's size in pixels
// (the same as Screen's, so the camera's rays and the canvas's rectangles agree with what
// is drawn) and Render, which draws what the engine holds at that moment: the mesh renderers
// and particle effects on the DrawList, seen by the main camera, then every canvas node.
// ReadPixels hands back what Render drew. Rendering changes no game state.
//
// A presenting driver may call RenderChanged instead of Render (below), and present only
// when it drew.
//
// The null backend, which headless runs and most tests use, draws nothing and only counts.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Core/CheckedFile.h"

struct RenderConfig {
    // The font the interface's texts are drawn with: its baked atlas (FontAtlas.h), with the
    // size and CRC-32 the build recorded for it. No path, no texts.
    CheckedFile font;
    // Whether Init fails when the font can't be used (a game whose screens are words);
    // otherwise the texts are left out and the log says why.
    bool fontRequired = false;
};

// Pixels read back: RGBA, 8 bits each, rows from the bottom up (as screen points count).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return rgba.empty(); }
    // The pixel at x, y (origin bottom left); the caller keeps x, y inside.
    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Builds what drawing needs; false (and a message in error) if it can't draw at all.
    virtual bool Init(const RenderConfig& config, std::string& error) = 0;
    // Gives back everything Init made; the context must still be current.
    virtual void Shutdown() = 0;
    virtual void NewFrame(int width, int height) = 0;
    virtual void Render() = 0;
    // Render, unless the frame would show the very picture the last Render or RenderChanged
    // drew (the same meshes in the same places with the same materials, the same camera,
    // particles, interface, overlays and size); true when it drew. A driver that presents the
    // frame only when this drew keeps the last picture on screen and spares the drawing.
    // A backend that can't tell always draws.
    virtual bool RenderChanged() {
        Render();
        return true;
    }
    // The next RenderChanged draws whatever it finds (the screen lost its picture).
    virtual void ForgetPicture() {}
    // The pixels of the frame just rendered, the whole frame.
    virtual PixelImage ReadPixels() = 0;
};

class NullRenderBackend : public RenderBackend {
public:
    bool Init(const RenderConfig&, std::string&) override { return true; }
    void Shutdown() override {}
    void NewFrame(int width, int height) override {
        _width = width;
        _height = height;
    }
    void Render() override { ++_frames; }
    PixelImage ReadPixels() override { return {}; }
    int64_t FramesRendered() const { return _frames; }

private:
    int _width = 0, _height = 0;
    int64_t _frames = 0;
};
