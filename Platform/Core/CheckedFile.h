#pragma once
// A file the build made, with the size and CRC-32 the build recorded for it (in a header it
// wrote at the same time). Read whole, and handed on only when both still match: the readers
// of such files trust their bytes, so a damaged or replaced copy stops here, with a message
// naming the file.

#include <cstdint>
#include <filesystem>
#include <string>

struct CheckedFile {
    std::filesystem::path path;
    std::uint64_t bytes = 0;
    std::uint32_t crc32 = 0;

    // The file's bytes; or false and "<file>: <problem>", e.g. "<file>: damaged: 1200 bytes,
    // where the build made 524416".
    bool Read(std::string& contents, std::string& error) const;

    bool operator==(const CheckedFile&) const = default;
};
