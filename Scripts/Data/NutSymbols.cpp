#include "Scripts/Data/NutSymbols.h"

#include <array>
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
