/*
 * Runs the painters into the kept list, passing a null font unless one is loaded.
 */
#include "Platform/Render/NullRenderBackend.h"

bool NullRenderBackend::Init(const RenderConfig& config, std::string& error) {
    return config.font.path.empty() || _font.Load(config.font, error);
}

void NullRenderBackend::Render() {
    Paint(_interface, _width, _height, _font.Loaded() ? &_font : nullptr);
    ++_frames;
}
