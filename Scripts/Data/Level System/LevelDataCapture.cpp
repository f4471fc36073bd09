/*
 * Copies the controller's board into a level and then recounts, in that order because the counts
 * must follow the new board.
 */
#include "Scripts/Data/Level System/LevelDataCapture.h"

#include "Scripts/Data/Level System/LevelDataSo.h"
#include "Scripts/Screw/ScrewController.h"

void GetData(LevelDataSo& level, ScrewController& controller) {
    level.screwControllerData = controller.GetScrewControllerData();
    level.CalculateLevelData();
}

bool GetData(LevelDataSo& level) {
    ScrewController* controller = ScrewController::Instance.Get();
    if (!controller) return false;
    GetData(level, *controller);
    return true;
}
