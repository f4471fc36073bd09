#include "Scripts/Managers/PlayerPrefsManager.h"

#include "Platform/Store/PlayerPrefs.h"

int PlayerPrefsManager::GetLevel() { return PlayerPrefs::GetInt(LevelKey, 0); }

void PlayerPrefsManager::SetLevel(int increment) { PlayerPrefs::SetInt(LevelKey, increment + GetLevel()); }

float PlayerPrefsManager::GetMoneyCount() { return PlayerPrefs::GetFloat(MoneyKey, 0.0f); }

void PlayerPrefsManager::SetMoneyCount(int increment) {
    PlayerPrefs::SetFloat(MoneyKey, GetMoneyCount() + static_cast<float>(increment));
}

bool PlayerPrefsManager::GetHapticStatus() { return PlayerPrefs::GetInt(HapticKey, 1) == 1; }

void PlayerPrefsManager::SetHapticStatus(bool status) { PlayerPrefs::SetInt(HapticKey, status ? 1 : 0); }
