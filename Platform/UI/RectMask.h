#pragma once
// Clips what is under its object to the object's rectangle: nothing of its children shows
// outside it, and a press outside it reaches none of their buttons (a scrolled list, a panel
// that slides in). Masks inside masks clip to what they have in common; a turned mask clips
// to the upright rectangle around it. Switched off, it clips nothing.

#include "Platform/Core/Component.h"

class RectMask : public Component {
public:
    ~RectMask() override;
};
