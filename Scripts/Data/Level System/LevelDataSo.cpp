/*
 * Fills the colour counts from the nutColors lists and hands the two list conversions to the board
 * data. Whoever changes nutColors has to run CalculateLevelData afterwards, as
 * LevelRecordBoard::ToRecord does.
 */
#include "Scripts/Data/Level System/LevelDataSo.h"

void LevelDataSo::CalculateLevelData() {
    // Zeroed first, so a second run gives the same numbers instead of adding to the old ones.
    blueCount = redCount = yellowCount = greenCount = purpleCount = brownCount = 0;
    for (const SingleScrewData& screw : screwControllerData.allScrewDataList) {
        for (NutColors color : screw.nutColors) {
            switch (color) {
                case NutColors::Blue:
                    ++blueCount;
                    break;
                case NutColors::Red:
                    ++redCount;
                    break;
                case NutColors::Purple:
                    ++purpleCount;
                    break;
                case NutColors::Yellow:
                    ++yellowCount;
                    break;
                case NutColors::Brown:
                    ++brownCount;
                    break;
                case NutColors::Green:
                    ++greenCount;
                    break;
                default:
                    break;  // a value with no name counts nowhere
            }
        }
    }
    // Built from the counts, not the list sizes: two Blue entries and one unnamed value give a
    // total of 2.
    total = blueCount + redCount + yellowCount + greenCount + purpleCount + brownCount;
}

void LevelDataSo::ConvertColorDataToLevelData() {
    screwControllerData.ConvertColorsToLevels();
}

void LevelDataSo::ConvertLevelDataToColorData() {
    screwControllerData.ConvertLevelsToColors();
}
