#include "Scripts/Data/LevelEventSo.h"

#include <nlohmann/json.hpp>

#include "Scripts/Data/Level System/LevelDataSo.h"

// The trace names a level record by its asset name.
std::string TracePayloadJson(const LevelDataSo* levelDataSo) {
    return nlohmann::json(levelDataSo ? levelDataSo->name : std::string()).dump();
}
