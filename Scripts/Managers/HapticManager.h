#pragma once
// Plays the haptics library's presets and keeps its switch equal to the stored setting.

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Services/Haptics.h"

class HapticManager : public Component {
public:
    static inline Ref<HapticManager> Instance;

    void Awake() override;
    void PlayHaptic(HapticPreset preset);
    // Switches haptics off if on and on if off, stores the choice and answers the new setting.
    bool ToggleHapticStatus();

private:
    void UpdateHapticStatus();
};
