#pragma once
// The symbols the nut colours carry so that they can be told apart without seeing colour:
// surface shaders drawing a shape on the nut's decal faces (its six sides).

#include "Platform/Core/Math.h"
#include "Platform/Render/SurfaceShader.h"

namespace NutSymbols {
// Patterns 1..6 have a shape each: circle, square, triangle, cross, diamond, star.
inline constexpr int Count = 6;
// The shader of a pattern; nullptr for 0 (no symbol) and any pattern without a shape.
const SurfaceShader* ShaderFor(int pattern);
// The pattern whose shader that is; 0 for none.
int PatternOf(const SurfaceShader* shader);
// The ink a colour's symbol is drawn in: a dark or a light shade of the colour, whichever has the
// higher contrast with it (the shaders' rule, for the interface's swatches and the checks).
glm::vec3 InkFor(glm::vec3 color);
// WCAG's relative luminance of a colour (0..1 per channel) and the contrast of two colours, 1 to
// 21.
double Luminance(glm::vec3 color);
double Contrast(glm::vec3 a, glm::vec3 b);
// The text that stands for a pattern's shape in the interface's font; empty for none.
const char* Glyph(int pattern);
}  // namespace NutSymbols
