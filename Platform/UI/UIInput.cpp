#include "Platform/UI/UIInput.h"

#include "Platform/Input/Input.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"

void UIInput::DispatchPress() {
    UIInputState& state = RunState<UIInputState>::Get();
    state.pressTaken = false;
    state.pressOnInterface = false;
    if (!Input::GetMouseButtonDown(0)) return;
    const Hit hit = HitTestInterface(Input::mousePosition());
    state.pressOnInterface = hit.onInterface;
    if (hit.button) {
        state.pressTaken = true;
        hit.button->Click();
    }
}

Button* UIInput::HitTest(Vector2 screenPoint) {
    return HitTestInterface(screenPoint).button;
}

UIInput::Hit UIInput::HitTestInterface(Vector2 screenPoint) {
    // The walk goes in draw order, so what it finds last is on top.
    Hit hit;
    Canvas::WalkAll([&](const CanvasNode& node) {
        if (node.alpha <= 0.0f) return;  // invisible, and so is everything under it
        if (node.clip && !node.clip->Contains(screenPoint)) return;  // masked away here
        if (node.button && node.button->IsUsable() && node.placement->Contains(screenPoint))
            hit = {node.button, true};
        else if (node.image && node.image->raycastTarget && node.placement->Contains(screenPoint))
            hit = {nullptr, true};
    });
    return hit;
}
