// Any bytes as a level file: the loader answers with a record or an error, never a crash;
// and a record it accepts, saved and loaded again, is the same record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Scripts/Data/Level System/LevelDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto first = LevelDataFile::Parse(text, "fuzz.json", "Fuzz");
    if (!first) {
        if (first.Error().empty()) std::abort();  // a failure must say why
        return 0;
    }
    std::string saved = LevelDataFile::ToJson(first.Value());
    auto second = LevelDataFile::Parse(saved, "saved.json", "Fuzz");
    if (!second) std::abort();
    if (!(second.Value() == first.Value())) std::abort();
    if (LevelDataFile::ToJson(second.Value()) != saved) std::abort();
    return 0;
}
