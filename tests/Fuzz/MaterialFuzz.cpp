// Any bytes as the nuts' materials (Assets/Materials/NutMaterialSo.json): the list or a
// refusal that names the file, never a crash; each colour of a list is its own material.
#include <cstdint>

#include "Scripts/Data/NutMaterialSo.h"
#include "tests/Fuzz/AssetFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietLog quiet;
    std::string error;
    const auto materials = NutMaterialSo::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), FuzzSource, error);
    if (!materials) {
        RefusalNamesTheFile(error);
        return 0;
    }
    for (int level = 0; level < static_cast<int>(materials->nutMaterials.size()); ++level)
        if (materials->GetMaterial(level) != &materials->nutMaterials[static_cast<size_t>(level)])
            std::abort();
    return 0;
}
