#pragma once
// The level pack as the game ships it: every record of a pack folder in one file, pack.bin,
// made when the game is built (tools/bake) from pack.json and the level files it lists, so
// that the game reads one small file at start instead of parsing a thousand JSON ones.
//
// A pack folder holds pack.json (the level designer's form, LevelDataFile) or pack.bin;
// LevelDataFile::LoadPack reads either (pack.json first) and checks the lists' lengths the
// same way for both. The file, little-endian:
//   "LVPK", version 1 (u32); the body's size in bytes and its CRC-32 (u32 each); the body:
//   for the main list, then the secondary list: the record count (u32), then per record
//     the entry as pack.json lists it (u32 length, UTF-8), levelDuration, the six colour
//     counts and total (i32 each, in the record's order), emptyScrewCount (i32), the screw
//     count (u32), then per screw: screwPosition (3 f32), maxCapacity, id (i32), the
//     nutLevelList's length (i32, -1 for no list) and its levels (i32), the nutColors'
//     length (u32) and its colours (i32).
// A file that is cut short, fails its checksum or holds a record that fails
// LevelDataFile::Check is refused whole, with a message naming the file and the field: only
// the build makes this file, and it refuses a pack with a bad record.

#include <filesystem>
#include <string>
#include <string_view>

#include "Scripts/Data/Level System/LevelDataFile.h"

class LevelPackFile {
public:
    static constexpr std::string_view FileName = "pack.bin";

    // The file's bytes for a pack's records and entries.
    static std::string Encode(const LevelPack& pack);
    // The records and entries of the file's bytes, as a pack of that folder (every entry
    // playing its own record); source names the file in messages.
    static LevelFileResult<LevelPack> Decode(std::string_view bytes,
                                             const std::filesystem::path& folder,
                                             std::string_view source);
};
