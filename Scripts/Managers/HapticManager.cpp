/*
 * Passes presets to the haptics library and sets its switch from the stored choice, on Awake and
 * on each toggle. The toggle flips the stored value, not the library's switch, and writes the
 * result to both.
 */
#include "Scripts/Managers/HapticManager.h"

#include "Platform/Core/World.h"
#include "Scripts/Managers/PlayerPrefsManager.h"

void HapticManager::Awake() {
    if (!Instance)
        Instance = this;
    else
        World::Destroy(gameObject());
    // Even a copy that removes itself re-applies the stored setting.
    UpdateHapticStatus();
}

void HapticManager::UpdateHapticStatus() {
    Haptics::SetHapticsActive(PlayerPrefsManager::GetHapticStatus());
}

bool HapticManager::ToggleHapticStatus() {
    bool status = !PlayerPrefsManager::GetHapticStatus();
    PlayerPrefsManager::SetHapticStatus(status);
    Haptics::SetHapticsActive(status);
    return status;
}

void HapticManager::PlayHaptic(HapticPreset preset) {
    Haptics::PlayPreset(preset);
}
