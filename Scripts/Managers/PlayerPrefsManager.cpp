#include "Scripts/Managers/PlayerPrefsManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "Platform/Core/Log.h"
#include "Platform/Store/PlayerPrefs.h"

int PlayerPrefsManager::GetLevel() {
    return PlayerPrefs::GetInt(LevelKey, 0);
}

void PlayerPrefsManager::SetLevel(int increment) {
    // Added in 64 bits: the stored number is a 32-bit int, and at its top one more level would
    // wrap to the most negative number and send the player back to the first record for good.
    const int64_t sum = static_cast<int64_t>(GetLevel()) + increment;
    const int64_t kept = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max());
    if (kept != sum)
        Log::Error(
            fmt::format("Level number {} + {} is past the range of a level number; it stays at {}",
                        GetLevel(), increment, kept));
    PlayerPrefs::SetInt(LevelKey, static_cast<int32_t>(kept));
}

float PlayerPrefsManager::GetMoneyCount() {
    return PlayerPrefs::GetFloat(MoneyKey, 0.0f);
}

void PlayerPrefsManager::SetMoneyCount(int increment) {
    PlayerPrefs::SetFloat(MoneyKey, GetMoneyCount() + static_cast<float>(increment));
}

bool PlayerPrefsManager::GetHapticStatus() {
    return PlayerPrefs::GetInt(HapticKey, 1) == 1;
}

void PlayerPrefsManager::SetHapticStatus(bool status) {
    PlayerPrefs::SetInt(HapticKey, status ? 1 : 0);
}

bool PlayerPrefsManager::GetSoundEffectsStatus() {
    return PlayerPrefs::GetInt(SoundEffectsKey, 1) == 1;
}

void PlayerPrefsManager::SetSoundEffectsStatus(bool status) {
    PlayerPrefs::SetInt(SoundEffectsKey, status ? 1 : 0);
}

bool PlayerPrefsManager::GetTimerStatus() {
    return PlayerPrefs::GetInt(TimerKey, 1) == 1;
}

void PlayerPrefsManager::SetTimerStatus(bool status) {
    PlayerPrefs::SetInt(TimerKey, status ? 1 : 0);
}
