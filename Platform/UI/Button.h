#pragma once
// A pressable widget: a click event, an interactable flag and the component's enabled flag.
//
// A press reaches a button (see UIInput) only when the button is top-most under the pointer
// among the usable ones: its object active in the hierarchy, the component enabled, the
// button interactable and its rectangle not squeezed to nothing by a scale of zero. Its
// rectangle is the RectTransform on the same object (without one, its parent's).

#include <optional>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/UIPlacement.h"

class Button : public Component {
public:
    ~Button() override;

    // Runs when a press reaches the button.
    ClickEvent onClick;
    // A button that is not interactable ignores presses.
    bool interactable = true;

    // Active in the hierarchy, enabled and interactable (the scale is the hit test's part).
    bool IsUsable() const;
    // Where the button stands now.
    UIPlacement Placement() const;
    // The centre of its rectangle as it stands now, in screen pixels (origin bottom left) and
    // on the 1080 x 1920 reference screen (origin top left); none when not under a Canvas.
    std::optional<Vector2> CenterOnScreen() const;
    std::optional<Vector2> CenterOnReference() const;

private:
    friend class UIInput;
    void Click() { onClick.Invoke(); }
};
