#include "Scripts/Managers/PlayerPrefsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "Platform/Core/Log.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Store/KeyValueStore.h"
#include "Platform/Store/PlayerPrefs.h"

namespace {
// Which odd stored values this run has reported already: one error line each, not one a read.
struct OddStoredValues {
    bool level = false;
    bool money = false;
};

// A value no run of the game writes (the file was edited, or written by something else): it
// reads as 0, and the error line names the file and the key.
void ReportOdd(bool& reported, std::string_view key, const std::string& value,
               std::string_view expected) {
    if (reported) return;
    reported = true;
    const std::filesystem::path& file = PlayerPrefs::Store().FilePath();
    Log::Error(fmt::format(
        "{}: {} is {}, not {}; it reads as 0",
        file.empty() ? std::string("The stored values") : "Store file \"" + file.string() + "\"",
        key, value, expected));
}
}  // namespace

int PlayerPrefsManager::GetLevel() {
    const int32_t level = PlayerPrefs::GetInt(LevelKey, 0);
    if (level >= 0) return level;
    ReportOdd(SharedAssets::Get<OddStoredValues>().level, LevelKey, std::to_string(level),
              "a level number (0 or more)");
    return 0;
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
    const float money = PlayerPrefs::GetFloat(MoneyKey, 0.0f);
    if (std::isfinite(money)) return money;
    ReportOdd(SharedAssets::Get<OddStoredValues>().money, MoneyKey, fmt::format("{}", money),
              "an amount");
    return 0.0f;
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
