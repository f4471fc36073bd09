#pragma once
// The haptics library: preset vibration patterns and one global on/off switch.
//
// While the switch is off nothing vibrates, and switching off stops a pattern that is
// playing. Every preset handed over is reported to the listener with the switch's state,
// whether or not it vibrates (the trace's haptic lines). The switch, the backend and the
// listener belong to the running engine: a new engine starts switched on, with no backend.

#include <memory>
#include <string_view>

#include "Platform/Core/RunState.h"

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
    // False when the device is known to have nothing to vibrate with (a browser without the
    // vibration API): the game then offers no haptics switch.
    virtual bool CanVibrate() const { return true; }
};

class Haptics {
public:
    static void PlayPreset(HapticPreset preset);
    static void SetHapticsActive(bool active);
    static bool IsHapticsActive();
    // Whether this device can vibrate: true unless the backend knows it can't (so a run with
    // no backend, headless, offers the switch as a phone does).
    static bool CanVibrate();
    // How many presets have vibrated (reached the backend) in this run.
    static int VibrationCount();

    static void Install(std::unique_ptr<HapticsBackend> backend);
    using Listener = void (*)(HapticPreset preset, bool on);
    static void SetListener(Listener listener);
};

// The haptics of one run (the Engine holds it; see RunState.h).
struct HapticsState {
    std::unique_ptr<HapticsBackend> backend;
    bool active = true;
    int vibrations = 0;
    Haptics::Listener listener = nullptr;
};
