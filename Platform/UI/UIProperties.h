#pragma once
// The animatable properties of the user interface's widgets. Each is read from and written
// to the component itself, so an animation of it ends with the component.

#include "Platform/Core/AnimatedProperty.h"

namespace UIProperties {
extern const AnimatedProperty Alpha;              // CanvasGroup::alpha (x)
extern const AnimatedProperty AnchoredPosition;   // RectTransform::anchoredPosition (x, y)
extern const AnimatedProperty AnchoredPositionX;  // RectTransform::anchoredPosition.x only (x)
}  // namespace UIProperties
