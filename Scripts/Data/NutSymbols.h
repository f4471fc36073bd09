#pragma once
// The symbols the nut colours carry so that they can be told apart without seeing colour:
// surface shaders drawing a shape on the nut's decal faces (its six sides).

#include "Platform/Render/SurfaceShader.h"

namespace NutSymbols {
// Patterns 1..6 have a shape each: circle, square, triangle, cross, diamond, star.
inline constexpr int Count = 6;
// The shader of a pattern; nullptr for 0 (no symbol) and any pattern without a shape.
const SurfaceShader* ShaderFor(int pattern);
}  // namespace NutSymbols
