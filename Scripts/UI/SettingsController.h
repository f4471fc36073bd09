#pragma once
// The level screen's settings control: switches haptics on and off and shows the choice.

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"

class SettingsController : public Component {
public:
    Ref<Button> hapticButton;
    Ref<Text> hapticTxt;

    void Start() override;
    void OnDestroy() override;

    static const char* HapticText(bool on) { return on ? "Haptics: On" : "Haptics: Off"; }

private:
    void OnHapticButtonClicked();
    void Show(bool on);
};
