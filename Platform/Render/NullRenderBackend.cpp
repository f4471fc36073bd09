#include "Platform/Render/NullRenderBackend.h"

bool NullRenderBackend::Init(const RenderConfig& config, std::string& error) {
    return config.fontPath.empty() || _font.Load(config.fontPath, error);
}

void NullRenderBackend::Render() {
    Paint(_interface, _width, _height, _font.Loaded() ? &_font : nullptr);
    ++_frames;
}
