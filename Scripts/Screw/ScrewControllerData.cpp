/*
 * Converts a whole board by passing the conversion on to each screw record in turn.
 */
#include "Scripts/Screw/ScrewControllerData.h"

void ScrewControllerData::ConvertLevelsToColors() {
    for (SingleScrewData& screw : allScrewDataList) screw.ConvertLevelsToColors();
}

void ScrewControllerData::ConvertColorsToLevels() {
    for (SingleScrewData& screw : allScrewDataList) screw.ConvertColorsToLevels();
}
