#pragma once
// Picks the level record for the stored level number and announces it, one frame after the
// level scene starts, so that every object of the scene has subscribed first. While the run
// plays the puzzle of the day (DailyPuzzleManager), the record is that day's.

#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Tasks/Task.h"

class LevelDataSo;
class LevelEventSo;

class LevelManager : public Component {
public:
    LevelEventSo* levelEventSo = nullptr;
    // The main levels, played in order, then the secondary ones, cycling.
    std::vector<const LevelDataSo*> levelDatas;
    std::vector<const LevelDataSo*> secondaryLevelDatas;
    // Per entry of the lists above: empty, or the error line to write when that entry is played
    // by a stand-in because its own record did not load. Shorter lists mean no stand-ins.
    std::vector<std::string> levelStandIns;
    std::vector<std::string> secondaryLevelStandIns;

    void Start() override;
    // The record for the stored level number (or the day's puzzle); nothing only when there
    // is no level at all.
    const LevelDataSo* SelectLevelData() const;
    // The record announced for this scene; nothing before the announcement.
    const LevelDataSo* SelectedLevel() const { return _selectedLevel; }

private:
    Task SelectAfterOneFrame();

    const LevelDataSo* _selectedLevel = nullptr;
};
