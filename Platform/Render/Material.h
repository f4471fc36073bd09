#pragma once
// What a surface looks like: a colour, how metallic and smooth it is, and optionally a
// surface shader the game registered (a decal, a glow) that changes the colour drawn.

#include <string>

#include "Platform/Core/Math.h"

class SurfaceShader;

struct Material {
    std::string name;
    glm::vec4 color{1, 1, 1, 1};  // linear RGBA, 0..1
    float metallic = 0.1f;
    float smoothness = 0.5f;
    // Outlives the material; nullptr: the plain lit surface.
    const SurfaceShader* shader = nullptr;
};
