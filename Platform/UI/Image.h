#pragma once
// A filled rectangle drawn as one of the interface's shapes, tinted by a colour. A
// switched-off image (the component disabled) is not drawn.

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Render/UIDrawList.h"

class Image : public Component {
public:
    ~Image() override;

    // Linear RGBA, 0..1; drawn times the group opacity.
    glm::vec4 color{1, 1, 1, 1};
    // What it is drawn as within its rectangle (not Glyph, which is the texts').
    QuadShape shape = QuadShape::Rect;
    // For Rounded: the corners' radius in the widget's units, kept to half its shorter side;
    // below zero, CanvasPainter's default.
    float cornerRadius = -1;
    // Whether the image stops presses from reaching the buttons drawn under it (a cover, a
    // full-screen panel). Off by default: presses pass through images to the buttons.
    bool raycastTarget = false;
};
