/*
 * Tells whether a button can take a press and where its centre lies, working out the placement
 * afresh on each call.
 */
#include "Platform/UI/Button.h"

#include "Platform/Core/GameObject.h"
#include "Platform/UI/Canvas.h"

Button::~Button() = default;

bool Button::IsUsable() const {
    return !IsDestroyed() && interactable && isActiveAndEnabled();
}

UIPlacement Button::Placement() const {
    return UIPlacement::Of(*gameObject());
}

std::optional<Vector2> Button::CenterOnScreen() const {
    const UIPlacement p = Placement();
    // Off a canvas the matrix is all zeros, which would put the centre at (0, 0).
    if (!p.onCanvas) return std::nullopt;
    return p.ScreenCenter();
}

std::optional<Vector2> Button::CenterOnReference() const {
    const auto c = CenterOnScreen();
    if (!c) return std::nullopt;
    return Canvas::ScreenToReferencePoint(*c);
}
