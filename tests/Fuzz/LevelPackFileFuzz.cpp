// Any bytes as the body of a pack.bin, behind a header that is right for them (their length
// and checksum: random bytes rarely get past the checksum): a pack whose every record passes
// the records' check, or a refusal that names the file, never a crash or a huge allocation;
// and a pack read back is written the same again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/Core/Crc32.h"
#include "Scripts/Data/Level System/LevelPackFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string file = "LVPK";
    for (uint32_t v : {uint32_t{1}, static_cast<uint32_t>(size), Crc32(body)})
        for (int k = 0; k < 4; ++k) file.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
    file += body;
    auto pack = LevelPackFile::Decode(file, "fuzz", "fuzz/pack.bin");
    if (!pack) {
        if (pack.Error().compare(0, 15, "fuzz/pack.bin: ") != 0) std::abort();
        return 0;
    }
    for (const auto* records : {&pack.Value().levelDatas, &pack.Value().secondaryLevelDatas})
        for (const LevelDataSo& level : *records)
            if (LevelDataFile::Check(level)) std::abort();
    if (LevelPackFile::Encode(pack.Value()) != file) std::abort();
    return 0;
}
