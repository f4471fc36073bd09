/*
 * Writes the label once per level choice, reading the daily state and the stored level at that
 * moment, so a later change of either leaves the text alone.
 */
#include "Scripts/UI/LevelNumberController.h"

#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Managers/DailyPuzzleManager.h"
#include "Scripts/Managers/PlayerPrefsManager.h"

std::string LevelNumberController::LevelText(int storedLevel) {
    // Widened before adding, so even 2147483647 gives "Level 2147483648" instead of overflowing.
    return "Level " + std::to_string(static_cast<long long>(storedLevel) + 1);
}

void LevelNumberController::Start() {
    if (!levelEventSo) return;
    _subscriptions.push_back(
        levelEventSo->OnLevelDataSelected
            .Subscribe<&LevelNumberController::LevelEventSo_OnLevelDataSelected>(this));
}

void LevelNumberController::LevelEventSo_OnLevelDataSelected(const LevelDataSo*) {
    Text* t = levelTxt.Get();
    if (!t) return;
    t->text = DailyPuzzleManager::IsActive() ? std::string(DailyText)
                                             : LevelText(PlayerPrefsManager::GetLevel());
}
