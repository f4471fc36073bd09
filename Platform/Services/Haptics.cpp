#include "Platform/Services/Haptics.h"

namespace {
std::unique_ptr<HapticsBackend>& Backend() {
    static std::unique_ptr<HapticsBackend> backend;
    return backend;
}
}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::RigidImpact: return "RigidImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
        case HapticPreset::None: return "None";
    }
    return "None";
}

void Haptics::PlayPreset(HapticPreset preset) {
    if (s_listener) s_listener(preset, s_active);
    if (!s_active || preset == HapticPreset::None) return;
    ++s_vibrations;
    if (auto& b = Backend()) b->Vibrate(preset);
}

void Haptics::SetHapticsActive(bool active) {
    s_active = active;
    if (!active)
        if (auto& b = Backend()) b->Stop();
}

void Haptics::Install(std::unique_ptr<HapticsBackend> backend) { Backend() = std::move(backend); }

void Haptics::Reset() {
    Backend().reset();
    s_active = true;
    s_vibrations = 0;
    s_listener = nullptr;
}
