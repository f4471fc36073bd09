#pragma once
// Group opacity: one alpha for an object and everything under it.
//
// The effective opacity multiplies down the hierarchy: a widget is drawn at the product of
// the alphas of every CanvasGroup on its object and its ancestors. Fades tween `alpha`
// (Tweens::Fade, in UITweens.h); the tween dies with the component.

#include "Platform/Core/Component.h"

class CanvasGroup : public Component {
public:
    ~CanvasGroup() override;

    // This group's own opacity, 0 (invisible) to 1 (opaque).
    float alpha = 1.0f;

    // The product of alpha over this group and every CanvasGroup on the ancestors' objects.
    float EffectiveAlpha() const;
};
