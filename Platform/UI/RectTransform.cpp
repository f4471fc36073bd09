#include "Platform/UI/RectTransform.h"

#include "Platform/Core/GameObject.h"

// Out of line so the class's vtable lives in this one file.
RectTransform::~RectTransform() = default;

UIPlacement RectTransform::Placement() const {
    return UIPlacement::Of(*gameObject());
}

Rect RectTransform::ScreenRect() const {
    return Placement().ScreenRect();
}
