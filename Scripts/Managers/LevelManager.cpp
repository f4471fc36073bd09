#include "Scripts/Managers/LevelManager.h"

#include <fmt/format.h>

#include "Platform/Core/Log.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Managers/DailyPuzzleManager.h"
#include "Scripts/Managers/PlayerPrefsManager.h"

void LevelManager::Start() {
    Tasks::Start(*this, SelectAfterOneFrame());
}

Task LevelManager::SelectAfterOneFrame() {
    // Gives components that start in the same frame time to subscribe before the level is
    // announced.
    co_await WaitFrames(1);
    const LevelDataSo* level = SelectLevelData();
    _selectedLevel = level;
    if (level && levelEventSo) levelEventSo->InvokeOnLevelDataSelected(level);
}

const LevelDataSo* LevelManager::SelectLevelData() const {
    if (DailyPuzzleManager::IsActive()) {
        if (const LevelDataSo* daily =
                DailyPuzzleManager::LevelFor(DailyPuzzleManager::ActiveDate()))
            return daily;
        // Made from the date, it can't fail for a real one; should it, the main level plays,
        // as a main level, rather than nothing.
        DailyPuzzleManager::End();
    }
    const int count = static_cast<int>(levelDatas.size());
    if (count == 0) {
        Log::Error("No main level to play");
        return nullptr;
    }
    // Never negative: an edited store's negative level reads as 0, with an error line.
    const int level = PlayerPrefsManager::GetLevel();
    auto standIn = [](const std::vector<std::string>& notes, size_t at) {
        if (at < notes.size() && !notes[at].empty()) Log::Error(notes[at]);
    };
    if (level < count) {
        standIn(levelStandIns, static_cast<size_t>(level));
        return levelDatas[static_cast<size_t>(level)];
    }
    const int index = level % count;
    if (index < static_cast<int>(secondaryLevelDatas.size())) {
        standIn(secondaryLevelStandIns, static_cast<size_t>(index));
        return secondaryLevelDatas[static_cast<size_t>(index)];
    }
    // A secondary list shorter than the main list would be read past its end.
    if (secondaryLevelDatas.empty()) {
        Log::Error(
            fmt::format("No secondary level for level {}; playing main level {}", level, index));
        return levelDatas[static_cast<size_t>(index)];
    }
    const size_t fallback = static_cast<size_t>(index) % secondaryLevelDatas.size();
    Log::Error(fmt::format("Secondary level {} is missing for level {}; playing secondary level {}",
                           index, level, fallback));
    return secondaryLevelDatas[fallback];
}
