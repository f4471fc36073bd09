/*
 * Passes presets to the installed backend, with the switch, counter, backend and listener all kept
 * in the one HapticsState that S() fetches from RunState. PlayPreset reports to the listener
 * first, then applies the switch, then counts and vibrates.
 */
#include "Platform/Services/Haptics.h"

namespace {
HapticsState& S() {
    return RunState<HapticsState>::Get();
}
}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
        case HapticPreset::None:
            return "None";
    }
    return "None";
}

void Haptics::PlayPreset(HapticPreset preset) {
    HapticsState& s = S();
    // This comes before the switch is tested, so that muted presets and None are reported too.
    if (s.listener) s.listener(preset, s.active);
    if (!s.active || preset == HapticPreset::None) return;
    // A preset counts even with no backend installed, so a headless run has a meaningful number.
    ++s.vibrations;
    if (s.backend) s.backend->Vibrate(preset);
}

void Haptics::SetHapticsActive(bool active) {
    HapticsState& s = S();
    s.active = active;
    if (!active && s.backend) s.backend->Stop();
}

bool Haptics::IsHapticsActive() {
    return S().active;
}

bool Haptics::CanVibrate() {
    const HapticsState& s = S();
    return !s.backend || s.backend->CanVibrate();
}

int Haptics::VibrationCount() {
    return S().vibrations;
}

// The backend installed before, if there was one, is destroyed here; a null pointer leaves none.
void Haptics::Install(std::unique_ptr<HapticsBackend> backend) {
    S().backend = std::move(backend);
}

void Haptics::SetListener(Listener listener) {
    S().listener = listener;
}
