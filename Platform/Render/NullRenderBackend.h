#pragma once
// The backend with no GL: it draws nothing and reads back no pixels, but it runs the
// painters every Render and keeps the interface's list, so a test can check what the
// interface shows (which quads, where, in what colour; with a font given to Init, its glyphs
// too) headless.

#include <cstdint>
#include <string>

#include "Platform/Render/FontAtlas.h"
#include "Platform/Render/RenderBackend.h"

class NullRenderBackend : public RenderBackend {
public:
    // Reads config's font when it names one; false with the file's message if it can't.
    bool Init(const RenderConfig& config, std::string& error) override;
    void Shutdown() override {}
    void NewFrame(int width, int height) override {
        _width = width;
        _height = height;
    }
    void Render() override;
    PixelImage ReadPixels() override { return {}; }

    int64_t FramesRendered() const { return _frames; }
    // What the last Render's painters put on the frame.
    const UIDrawList& Interface() const { return _interface; }

private:
    FontAtlas _font;
    UIDrawList _interface;
    int _width = 1, _height = 1;
    int64_t _frames = 0;
};
