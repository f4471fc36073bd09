#pragma once
// A filled rectangle, plain or with a sprite, tinted by a colour. A switched-off image (the
// component disabled) is not drawn.

#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

class Image : public Component {
public:
    ~Image() override;

    // Linear RGBA, 0..1; drawn times the group opacity.
    glm::vec4 color{1, 1, 1, 1};
    // The sprite's asset name; empty for a plain rectangle.
    std::string sprite;
    // For "rounded": the corners' radius in the widget's units, kept to half its shorter side;
    // below zero, the renderer's own choice.
    float cornerRadius = -1;
    // Whether the image stops presses from reaching the buttons drawn under it (a cover, a
    // full-screen panel). Off by default: presses pass through images to the buttons.
    bool raycastTarget = false;
};
