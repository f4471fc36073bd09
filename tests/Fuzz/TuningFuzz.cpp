// Any bytes as the nuts' motion tuning (Assets/Tuning/NutAnimationSo.json): a record or a
// refusal that names the file, never a crash; a record holds what a motion can use.
#include <cmath>
#include <cstdint>

#include "Scripts/Data/NutAnimationSo.h"
#include "tests/Fuzz/AssetFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietLog quiet;
    std::string error;
    const auto tuning = NutAnimationSo::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), FuzzSource, error);
    if (!tuning) {
        RefusalNamesTheFile(error);
        return 0;
    }
    for (float seconds :
         {tuning->initPositionDurationPerNut, tuning->initPositionScaleDurationPerNut,
          tuning->initPositionRotationDurationPerTurn, tuning->selectNutMoveDuration,
          tuning->selectNutRotationDurationPerTurn, tuning->transferJumpDuration,
          tuning->transferJumpHeight})
        if (!std::isfinite(seconds) || seconds < 0) std::abort();
    return 0;
}
