#pragma once
// The browser build's haptics backend: the phone's motor through navigator.vibrate (Android's
// browsers have it; iOS's and most desktop browsers don't).
//
// Each preset is a short pattern of on and off times in milliseconds (PatternFor), a light
// tap a few milliseconds, a success a double pulse; Stop cuts a pattern short. A browser
// without navigator.vibrate cannot vibrate (CanVibrate false: the game then offers no
// switch). Browsers take vibration only after the player has touched the page; before that,
// presets are dropped.

#include <vector>

#include "Platform/Services/Haptics.h"

class WebVibration : public HapticsBackend {
public:
    // On, off, on... in milliseconds; empty for None.
    static std::vector<int> PatternFor(HapticPreset preset);

    WebVibration();
    void Vibrate(HapticPreset preset) override;
    void Stop() override;
    bool CanVibrate() const override { return _canVibrate; }

private:
    bool _canVibrate = false;
};
