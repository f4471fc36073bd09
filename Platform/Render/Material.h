#pragma once
// What a surface looks like: a colour and, for colour-blind players, a symbol drawn on it.

#include <string>

#include "Platform/Core/Math.h"

struct Material {
    std::string name;
    glm::vec4 color{1, 1, 1, 1};  // linear RGBA, 0..1
    int pattern = 0;              // symbol drawn on the surface: 0 none, 1.. a shape per colour
    float metallic = 0.1f;
    float smoothness = 0.5f;
};
