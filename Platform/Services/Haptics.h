#pragma once
// The haptics library: preset vibration patterns and one global on/off switch.
//
// While the switch is off nothing vibrates, and switching off stops a pattern that is
// playing. Every preset handed over is reported to the listener with the switch's state,
// whether or not it vibrates (the trace's haptic lines).

#include <memory>
#include <string_view>

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None
};

std::string_view HapticPresetName(HapticPreset preset);

// What actually vibrates: nothing on the headless build, a game controller's rumble on the
// desktop, the phone's motor behind a platform adapter.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Vibrate(HapticPreset preset) = 0;
    virtual void Stop() = 0;
};

class Haptics {
public:
    static void PlayPreset(HapticPreset preset);
    static void SetHapticsActive(bool active);
    static bool IsHapticsActive() { return s_active; }
    // How many presets have vibrated (reached the backend) since the last Reset.
    static int VibrationCount() { return s_vibrations; }

    static void Install(std::unique_ptr<HapticsBackend> backend);
    using Listener = void (*)(HapticPreset preset, bool on);
    static void SetListener(Listener listener) { s_listener = listener; }
    static void Reset();

private:
    static inline bool s_active = true;
    static inline int s_vibrations = 0;
    static inline Listener s_listener = nullptr;
};
