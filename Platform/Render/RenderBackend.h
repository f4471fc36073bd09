#pragma once
// The renderer's contract: Init, Shutdown, NewFrame, Render, ReadPixels.
//
// A driver makes the backend after its drawing context is current, calls Init once, adds its
// painters (the canvases', CanvasPainter, then its own overlays), then for every frame it
// presents NewFrame(width, height) with the screen's size in pixels (the same as Screen's, so
// the camera's rays and the canvas's rectangles agree with what is drawn) and Render, which
// draws what the engine holds at that moment: the mesh renderers and particle effects on the
// DrawList, seen by the main camera, then the interface: the quads the painters put on the
// frame's UIDrawList, in the order painted. ReadPixels hands back what Render drew. Rendering
// changes no game state.
//
// A presenting driver may call RenderChanged instead of Render (below), and present only
// when it drew.
//
// The null backend (NullRenderBackend.h) draws nothing: it keeps the interface's list.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Core/CheckedFile.h"
#include "Platform/Render/UIDrawList.h"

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
    // Which picture the screen will hold when the next RenderChanged draws: the one drawn
    // `drawnFramesAgo` frames before it (1: the last one drawn, as on a surface that keeps its
    // pixels; 2: the one before, as after one swap of two buffers), 0 when it is not known.
    // A backend may then draw only what changed since; a driver that can't tell says nothing.
    virtual void ScreenAge(int drawnFramesAgo) {}
    // The pixels of the frame just rendered, the whole frame.
    virtual PixelImage ReadPixels() = 0;

    // Fills the frame's interface list, in the order painters were added.
    using Painter = std::function<void(UIDrawList&)>;
    void AddPainter(Painter painter) { _painters.push_back(std::move(painter)); }

protected:
    // The frame's interface, for a frame of width x height whose texts font lays out.
    void Paint(UIDrawList& list, int width, int height, const FontAtlas* font) const {
        list.Begin(width, height, font);
        for (const Painter& painter : _painters) painter(list);
    }

private:
    std::vector<Painter> _painters;
};
