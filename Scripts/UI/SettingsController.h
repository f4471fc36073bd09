#pragma once
// The level screen's settings control: switches haptics on and off and shows the choice as an
// icon, a phone with vibration lines when on and the phone crossed out when off. On a device
// that cannot vibrate (Haptics::CanVibrate) the switch is not shown at all.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/RectTransform.h"

class SettingsController : public Component {
public:
    Ref<Button> hapticButton;
    // Shown while haptics are on, and while they are off.
    Ref<RectTransform> hapticOnIcon;
    Ref<RectTransform> hapticOffIcon;

    void Start() override;

private:
    void OnHapticButtonClicked();
    void Show(bool on);
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
