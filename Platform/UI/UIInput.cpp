#include "Platform/UI/UIInput.h"

#include "Platform/Input/Input.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"

void UIInput::DispatchPress() {
    bool& pressTaken = RunState<UIInputState>::Get().pressTaken;
    pressTaken = false;
    if (!Input::GetMouseButtonDown(0)) return;
    if (Button* button = HitTest(Input::mousePosition())) {
        pressTaken = true;
        button->Click();
    }
}

Button* UIInput::HitTest(Vector2 screenPoint) {
    // The walk goes in draw order, so what it finds last is on top.
    Button* hit = nullptr;
    Canvas::WalkAll([&](const CanvasNode& node) {
        if (node.alpha <= 0.0f) return;  // invisible, and so is everything under it
        if (node.clip && !node.clip->Contains(screenPoint)) return;  // masked away here
        if (node.button && node.button->IsUsable() && node.placement->Contains(screenPoint))
            hit = node.button;
        else if (node.image && node.image->raycastTarget && node.placement->Contains(screenPoint))
            hit = nullptr;
    });
    return hit;
}
