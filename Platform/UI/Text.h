#pragma once
// A text label: what it says and how it is set within its rectangle. CanvasPainter sets it in
// glyphs of the interface's font; headless runs only hold the state.

#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Render/TextAlignment.h"

class Text : public Component {
public:
    ~Text() override;

    std::string text;
    // Height of a line in canvas units.
    float fontSize = 48.0f;
    // Linear RGBA, 0..1; drawn times the group opacity.
    glm::vec4 color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::MiddleCenter;
};
