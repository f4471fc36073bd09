/*
 * Builds widget tweens by packing the end value into a Vector3, laid out as the chosen property
 * reads it, and passing both to To.
 */
#include "Platform/UI/UITweens.h"

#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UIProperties.h"

namespace Tweens {
// The component must match the property, whose accessors cast it unchecked.
Tween Fade(CanvasGroup& group, float alpha, float seconds) {
    return To(group, UIProperties::Alpha, Vector3(alpha, 0.0f, 0.0f), seconds);
}

Tween AnchorPos(RectTransform& rect, Vector2 anchoredPosition, float seconds) {
    return To(rect, UIProperties::AnchoredPosition,
              Vector3(anchoredPosition.x, anchoredPosition.y, 0.0f), seconds);
}

Tween AnchorPosX(RectTransform& rect, float x, float seconds) {
    return To(rect, UIProperties::AnchoredPositionX, Vector3(x, 0.0f, 0.0f), seconds);
}
}  // namespace Tweens
