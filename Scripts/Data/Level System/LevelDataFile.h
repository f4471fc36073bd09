#pragma once
// Level records on disk: one JSON object per level file, and a level pack.
//
// A level file's keys are the record's own field names:
//   {"screwControllerData":{"allScrewDataList":[{"screwPosition":[x,y,z],
//     "nutLevelList":[0,0,1],"maxCapacity":4,"id":0,"nutColors":["Blue","Blue","Red"]},...],
//     "emptyScrewCount":2},"levelDuration":60,"blueCount":0,...,"total":0}
// Keys left out take the record's defaults, except the board, which every level needs.
// nutColors entries are colour names for 0..5 and plain integers otherwise; both are read.
// A screw without "nutLevelList" has no list (as a record made in code); it builds no nuts.
// Extra keys are ignored.
//
// A pack is a folder holding pack.json: {"levelDatas":["Main/Level_000.json",...],
// "secondaryLevelDatas":[...]}, paths relative to the folder and never leaving it; or, as the
// game ships it, the pack.bin the build made of one (LevelPackFile.h).
//
// Nothing here throws: a bad file comes back as an error that names the file and the field,
// e.g. "Main/Level_003.json: screwControllerData.allScrewDataList[2].nutLevelList[1]: nut
// level 7 is outside 0..5".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Scripts/Data/Level System/LevelDataSo.h"

// A value, or the message that says why there is none.
template <class T>
class LevelFileResult {
public:
    static LevelFileResult Success(T value) {
        LevelFileResult r;
        r._value.emplace(std::move(value));
        return r;
    }
    static LevelFileResult Failure(std::string message) {
        LevelFileResult r;
        r._error = std::move(message);
        return r;
    }
    bool Ok() const { return _value.has_value(); }
    explicit operator bool() const { return Ok(); }
    // Only when Ok().
    const T& Value() const& { return *_value; }
    T& Value() & { return *_value; }
    T&& Value() && { return std::move(*_value); }
    // Only when not Ok(): "<file>: <field>: <problem>".
    const std::string& Error() const { return _error; }

private:
    std::optional<T> _value;
    std::string _error;
};

// The two ordered level lists of a pack, with the file each record came from.
struct LevelPack {
    std::filesystem::path folder;
    std::vector<LevelDataSo> levelDatas;
    std::vector<LevelDataSo> secondaryLevelDatas;
    // Paths as listed in pack.json, one per record kept above.
    std::vector<std::string> levelFiles;
    std::vector<std::string> secondaryLevelFiles;
    // Error lines written while loading (skipped records, a short secondary list).
    std::vector<std::string> problems;
    // Records left out because they did not load.
    int skippedRecords = 0;
    // One slot per entry listed in pack.json, in order: the record (an index into the list
    // above) that the entry's level number plays. An entry that did not load plays the next
    // good record (the first one after the end), so that no other number changes what it plays.
    struct Slot {
        int record = 0;
        std::string standIn;  // for an entry that did not load: the error line to write when played
    };
    std::vector<Slot> levelSlots;
    std::vector<Slot> secondaryLevelSlots;

    // What each level number of a list plays: its slots, a bad entry played by its stand-in,
    // so that every number plays what pack.json lists for it. A pack made or changed in code
    // (its records not the ones its list was read into) plays its records as they stand.
    std::vector<Slot> PlayedLevelSlots() const;
    std::vector<Slot> PlayedSecondaryLevelSlots() const;
};

class LevelDataFile {
public:
    // Reads one level file; the record's name is the file stem.
    static LevelFileResult<LevelDataSo> Load(const std::filesystem::path& file);
    // Reads a level from JSON text; sourceName stands for the file in messages.
    static LevelFileResult<LevelDataSo> Parse(std::string_view text, std::string_view sourceName,
                                              std::string name = {});
    // The first problem that keeps the record from loading, as "<field>: <problem>", or none.
    // Parse runs it; Save refuses a record that fails it, so every saved file loads again.
    static std::optional<std::string> Check(const LevelDataSo& level);
    // The file's text for a record.
    static std::string ToJson(const LevelDataSo& level);
    // Writes a record (through a temporary file, so a failed write leaves the old file).
    // Returns the path written, or why nothing was written.
    static LevelFileResult<std::filesystem::path> Save(const LevelDataSo& level,
                                                       const std::filesystem::path& file);

    // Reads a pack folder: its pack.json, else its pack.bin. A bad record of pack.json is
    // skipped with an error line (Log::Error) naming the file and the field; a secondary list
    // shorter than the main list is reported the same way. Fails when the pack's file is
    // unreadable, pack.bin is damaged in any way, or no main level is left.
    static LevelFileResult<LevelPack> LoadPack(const std::filesystem::path& folder);
    // The same with pack.json's text given; the records it lists are read from folder.
    static LevelFileResult<LevelPack> ParsePack(std::string_view text,
                                                const std::filesystem::path& folder);
    // Why a pack entry may not be used (absolute, "..", empty), or none.
    static std::optional<std::string> CheckPackEntry(std::string_view entry);
    // Writes pack.json listing these entries (paths relative to the folder).
    static LevelFileResult<std::filesystem::path> SavePackList(
        const std::filesystem::path& folder, const std::vector<std::string>& levelFiles,
        const std::vector<std::string>& secondaryLevelFiles);
};
