/*
 * Copies screws between a level record and the plain board the solver and generator work on.
 * ToBoard drops what the solver has no use for, such as positions and nutColors; ToRecord fills a
 * whole record and ends by deriving its colour lists and counts.
 */
#include "Scripts/Data/Level System/LevelRecordBoard.h"

#include "Scripts/Screw/NutColors.h"

// A board level is a colour's index, so the library's palette is the game's.
static_assert(LevelBoard::ColourCount == NutColorCount);

LevelBoard LevelRecordBoard::ToBoard(const ScrewControllerData& record) {
    LevelBoard board;
    board.spareCount = record.emptyScrewCount;
    board.screws.reserve(record.allScrewDataList.size());
    for (const SingleScrewData& s : record.allScrewDataList) {
        LevelBoardScrew screw;
        screw.id = s.id;
        screw.capacity = s.maxCapacity;
        if (s.nutLevelList) screw.nuts = *s.nutLevelList;
        board.screws.push_back(std::move(screw));
    }
    return board;
}

LevelDataSo LevelRecordBoard::ToRecord(const GeneratedLevel& made) {
    LevelDataSo level;
    ScrewControllerData& record = level.screwControllerData;
    record.emptyScrewCount = made.board.spareCount;
    record.allScrewDataList.reserve(made.board.screws.size());
    for (size_t i = 0; i < made.board.screws.size(); ++i) {
        const LevelBoardScrew& screw = made.board.screws[i];
        SingleScrewData s;
        s.id = screw.id;
        s.maxCapacity = screw.capacity;
        // The positions may be fewer than the screws; a screw past their end keeps its default
        // position.
        if (i < made.positions.size()) s.screwPosition = made.positions[i];
        s.nutLevelList = screw.nuts;
        record.allScrewDataList.push_back(std::move(s));
    }
    level.levelDuration = made.durationSeconds;
    // This must come before the count: it fills nutColors from the level lists, and
    // CalculateLevelData reads nutColors.
    level.ConvertLevelDataToColorData();
    level.CalculateLevelData();
    return level;
}
