#pragma once
// Between the level records and the level library's plain boards: the library knows no
// record, so the game's side, which knows both, converts.

#include "Levels/LevelBoard.h"
#include "Levels/LevelGenerator.h"
#include "Scripts/Data/Level System/LevelDataSo.h"
#include "Scripts/Screw/ScrewControllerData.h"

class LevelRecordBoard {
public:
    // The board a record builds: nutLevelList of each screw (no list builds no nuts).
    static LevelBoard ToBoard(const ScrewControllerData& record);
    // A made level as a record: board, positions and duration, with the colour lists and
    // counts filled as the editing tool keeps them; the name is the caller's.
    static LevelDataSo ToRecord(const GeneratedLevel& made);
};
