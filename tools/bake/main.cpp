// threadlock-bake: makes the files the game ships from the ones its designers edit, when the
// game is built (tools/bake/CMakeLists.txt runs it):
//   threadlock-bake font FONT.ttf OUT.atlas HEADER.h
//       renders the font's glyphs into its distance-field atlas (FontAtlasBaker) and writes
//       the baked file, and a header with its size and CRC-32, which the game checks it by;
//   threadlock-bake pack FOLDER OUT.bin
//       reads the pack folder's pack.json and every level it lists and writes them as one
//       pack.bin (LevelPackFile.h); a bad record, or a secondary list shorter than the main
//       one, is an error naming the file and the field, and nothing is written.
// Exits 0 when written, 1 when the input is bad or the file can't be written, 2 on a bad
// command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "Platform/Core/Crc32.h"
#include "Platform/Core/Log.h"
#include "Platform/Render/FontAtlasBaker.h"
#include "Scripts/Data/Level System/LevelDataFile.h"
#include "Scripts/Data/Level System/LevelPackFile.h"

namespace {

constexpr const char* Usage =
    "usage: threadlock-bake font FONT.ttf OUT.atlas HEADER.h\n"
    "       threadlock-bake pack FOLDER OUT.bin\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "threadlock-bake: %s\n", message.c_str());
    return 1;
}

// Writes through a temporary file, so that a failed write leaves no half file behind; a file
// that already holds these bytes is left as it is (nothing that includes it is rebuilt).
bool Write(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    {
        std::ifstream old(file, std::ios::binary);
        if (old && std::string(std::istreambuf_iterator<char>(old), {}) == bytes) return true;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.flush();
        if (!out) {
            error = temp.string() + ": can't be written";
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = file.string() + ": can't be replaced: " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

int BakeFont(const std::string& font, const std::filesystem::path& out,
             const std::filesystem::path& header) {
    FontAtlas atlas;
    std::string error;
    if (!FontAtlasBaker::Bake(font, atlas, error)) return Fail(error);
    const std::string bytes = atlas.Encode();
    const std::string text = fmt::format(
        "#pragma once\n"
        "// Made by threadlock-bake from {}: the size and CRC-32 of the font's baked atlas, {},\n"
        "// which the game checks its copy against before it reads a byte of it.\n"
        "#include <cstdint>\n\n"
        "namespace baked_font {{\n"
        "inline constexpr const char* FileName = \"{}\";\n"
        "inline constexpr std::uint64_t Bytes = {};\n"
        "inline constexpr std::uint32_t Crc32 = 0x{:08x}u;\n"
        "}}  // namespace baked_font\n",
        std::filesystem::path(font).filename().string(), out.filename().string(),
        out.filename().string(), bytes.size(), Crc32(bytes));
    if (!Write(out, bytes, error) || !Write(header, text, error)) return Fail(error);
    return 0;
}

int BakePack(const std::filesystem::path& folder, const std::filesystem::path& out) {
    // Every problem of the pack goes to stderr as the game would log it; any is an error here.
    Log::SetEchoToStderr(false);
    auto pack = LevelDataFile::LoadPack(folder);
    if (!pack) return Fail(pack.Error());
    if (!pack.Value().problems.empty()) {
        for (const std::string& line : pack.Value().problems) Fail(line);
        return Fail(fmt::format("{}: {} problem(s); a shipped pack must have none",
                                (folder / "pack.json").string(), pack.Value().problems.size()));
    }
    std::string error;
    if (!Write(out, LevelPackFile::Encode(pack.Value()), error)) return Fail(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "font" && argc == 5) return BakeFont(argv[2], argv[3], argv[4]);
    if (command == "pack" && argc == 4) return BakePack(argv[2], argv[3]);
    std::fputs(Usage, stderr);
    return 2;
}
