#pragma once
// Tweens of the user interface's widgets: group fades and rectangle moves. They are made
// like any tween (Platform/Tween/Tweens.h) and target the component: when it is destroyed
// the tween is killed without completing.

#include "Platform/Core/Math.h"
#include "Platform/Tween/Tweens.h"

class CanvasGroup;
class RectTransform;

namespace Tweens {
// Fades the group's alpha to alpha.
Tween Fade(CanvasGroup& group, float alpha, float seconds);
// Moves the rectangle's anchored position to anchoredPosition.
Tween AnchorPos(RectTransform& rect, Vector2 anchoredPosition, float seconds);
// Moves the x of the rectangle's anchored position only.
Tween AnchorPosX(RectTransform& rect, float x, float seconds);
}  // namespace Tweens
