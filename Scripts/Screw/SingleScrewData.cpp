#include "Scripts/Screw/SingleScrewData.h"

void SingleScrewData::ConvertLevelsToColors() {
    nutColors.clear();
    // A record with no level list converts to an empty colour list.
    if (!nutLevelList) return;
    nutColors.reserve(nutLevelList->size());
    for (int32_t level : *nutLevelList) nutColors.push_back(static_cast<NutColors>(level));
}

void SingleScrewData::ConvertColorsToLevels() {
    if (nutLevelList) {
        nutLevelList->clear();
    } else {
        nutLevelList.emplace();
    }
    nutLevelList->reserve(nutColors.size());
    for (NutColors color : nutColors) nutLevelList->push_back(static_cast<int32_t>(color));
}
