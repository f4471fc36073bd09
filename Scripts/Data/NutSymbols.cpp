#include "Scripts/Data/NutSymbols.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "NutShaders.h"

const SurfaceShader* NutSymbols::ShaderFor(int pattern) {
    // Made once and kept for the program's life: every material read from a file may point at
    // them. One shader per shape, since the software rasterizer runs every branch of one.
    static const auto shaders = [] {
        std::array<std::unique_ptr<SurfaceShader>, Count> made;
        for (int k = 1; k <= Count; ++k)
            made[static_cast<size_t>(k - 1)] = std::make_unique<SurfaceShader>(
                "NutSymbol" + std::to_string(k),
                "#define SYMBOLS " + std::to_string(k) + "\n" + nut_shaders::NutSymbolGlsl);
        return made;
    }();
    if (pattern < 1 || pattern > Count) return nullptr;
    return shaders[static_cast<size_t>(pattern - 1)].get();
}

int NutSymbols::PatternOf(const SurfaceShader* shader) {
    for (int k = 1; k <= Count; ++k)
        if (shader && shader == ShaderFor(k)) return k;
    return 0;
}

double NutSymbols::Luminance(glm::vec3 color) {
    auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.r) + 0.7152 * channel(color.g) + 0.0722 * channel(color.b);
}

double NutSymbols::Contrast(glm::vec3 a, glm::vec3 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

glm::vec3 NutSymbols::InkFor(glm::vec3 color) {
    const glm::vec3 dark = color * 0.32f;
    const glm::vec3 light = glm::mix(color, glm::vec3(1.0f), 0.78f);
    return Contrast(color, dark) >= Contrast(color, light) ? dark : light;
}

const char* NutSymbols::Glyph(int pattern) {
    // Circle, square, triangle, cross, diamond, star: the font atlas holds each.
    static constexpr const char* glyphs[Count] = {"\u25CF", "\u25A0", "\u25B2",
                                                  "\u271A", "\u25C6", "\u2605"};
    return pattern >= 1 && pattern <= Count ? glyphs[pattern - 1] : "";
}
