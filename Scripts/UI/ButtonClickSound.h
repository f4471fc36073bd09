#pragma once
// The tick of a press on a button: every button of the game wears one (ui::MakeButton), so
// that a press the game took is heard as well as seen.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/Button.h"

class ButtonClickSound : public Component {
public:
    Ref<Button> button;

    void Start() override;

private:
    void OnClicked();
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
