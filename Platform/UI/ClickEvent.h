#pragma once
// A button's click event: the subscribers that run when the button is clicked, by the rules
// of Signal.h (subscription order, over the list as it stood when the click began; the
// button may be destroyed by one of them). Subscribe hands back the Subscription that keeps
// the subscriber: _pressed = button->onClick.Subscribe<&T::OnClicked>(this).

#include "Platform/Events/Signal.h"

class ClickEvent : public Signal<> {
private:
    friend class Button;
    void Invoke() { Deliver(); }
};
