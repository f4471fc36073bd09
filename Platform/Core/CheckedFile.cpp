/*
 * Reads a file and accepts it only when its size and CRC-32 match the recorded bytes and crc32; on
 * a mismatch contents is emptied and error says what differs.
 */
#include "Platform/Core/CheckedFile.h"

#include <fmt/format.h>

#include "Platform/Core/Crc32.h"
#include "Platform/Core/TextFile.h"

bool CheckedFile::Read(std::string& contents, std::string& error) const {
    if (!ReadTextFile(path, contents, error, TextFile::LargeFileLimit)) return false;
    const auto fail = [&](std::string problem) {
        contents.clear();
        error = path.string() + ": damaged: " + problem;
        return false;
    };
    // A file cut short is reported by size, before any CRC is computed.
    if (contents.size() != bytes)
        return fail(fmt::format("{} bytes, where the build made {}", contents.size(), bytes));
    if (const std::uint32_t crc = ::Crc32(contents); crc != crc32)
        return fail(fmt::format("its CRC-32 is {:08x}, where the build made {:08x}", crc, crc32));
    return true;
}
