/*
 * Reads, checks and writes level records, and the packs that list them. Load passes a file's text
 * to Parse, which fills a LevelDataSo field by field and then runs Check on the whole board; Save
 * runs the same Check before it writes. LoadPack takes either a pack.json, whose entries are
 * loaded one by one, or a binary pack, and both end in CheckLists. A bad level fails alone: its
 * place in the pack stays and points at another record, so later levels keep their numbers.
 * Failures come back as results with a text.
 */
#include "Scripts/Data/Level System/LevelDataFile.h"

// Sections: reading fields (FieldReader), records from JSON, Check, writing, packs.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Platform/Core/AssetFields.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TextFile.h"
#include "Scripts/Data/Level System/LevelPackFile.h"

namespace {

using nlohmann::json;

// --- Reading fields ------------------------------------------------------------------------

// Every field goes through the engine's one asset reader, so that a bad value is worded as
// in any other asset: "<file>: <field>: <problem>".
using FieldReader = AssetFields;

// A member of an object, or null when it is absent.
const json* Member(const json& object, const char* key) {
    return FieldReader::Member(object, key);
}

// --- Records from JSON ---------------------------------------------------------------------

// The colours a level file may give by name (others are plain integers).
constexpr NutColors NamedColors[] = {NutColors::Blue,   NutColors::Red,   NutColors::Purple,
                                     NutColors::Yellow, NutColors::Brown, NutColors::Green};

// Fills one screw, which the caller passes in fresh. A missing key is no error: the field keeps
// its default. Each false return follows a problem noted in the reader, and Parse relies on that,
// because it asks the reader and not the return value. Ranges, duplicate ids and capacity are left
// to Check.
bool ReadScrew(FieldReader& r, const json& v, const std::string& at, SingleScrewData& screw) {
    if (!r.Object(v, at)) return false;

    if (const json* p = Member(v, "screwPosition")) {
        std::string field = at + ".screwPosition";
        if (!r.Array(*p, field)) return false;
        if (p->size() != 3) {
            r.Fail(field, fmt::format("expected 3 numbers [x, y, z], found {}", p->size()));
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            if (!r.Float((*p)[i], fmt::format("{}[{}]", field, i), screw.screwPosition[i]))
                return false;
        }
    }

    // An explicit null is read as "no list", as a missing key is.
    if (const json* p = Member(v, "nutLevelList"); p && !p->is_null()) {
        std::string field = at + ".nutLevelList";
        if (!r.Array(*p, field)) return false;
        std::vector<int32_t> levels;
        levels.reserve(p->size());
        for (size_t i = 0; i < p->size(); ++i) {
            int32_t level = 0;
            if (!r.Int32((*p)[i], fmt::format("{}[{}]", field, i), level)) return false;
            levels.push_back(level);
        }
        // Set only when the key held a list, so an absent list and an empty one stay different;
        // ScrewJson leaves the first out and writes the second as [].
        screw.nutLevelList = std::move(levels);
    }

    if (const json* p = Member(v, "maxCapacity")) {
        if (!r.Int32(*p, at + ".maxCapacity", screw.maxCapacity)) return false;
    }
    if (const json* p = Member(v, "id")) {
        if (!r.Int32(*p, at + ".id", screw.id)) return false;
    }

    if (const json* p = Member(v, "nutColors")) {
        std::string field = at + ".nutColors";
        if (!r.Array(*p, field)) return false;
        screw.nutColors.reserve(p->size());
        for (size_t i = 0; i < p->size(); ++i) {
            const json& e = (*p)[i];
            std::string entry = fmt::format("{}[{}]", field, i);
            // A string has to be one of NamedColors. A number is kept as it is, even when no
            // colour has that value, and ScrewJson writes such an entry back as a number.
            if (e.is_string()) {
                NutColors color{};
                if (!r.OneOf<NutColors>(e, entry, NamedColors, NutColorName, color)) return false;
                screw.nutColors.push_back(color);
            } else {
                int32_t value = 0;
                // Tested before Int32 so that the message can name both accepted forms, not just
                // the integer.
                if (!e.is_number()) {
                    r.Fail(entry, fmt::format("expected a colour name or an integer, found {}",
                                              FieldReader::Describe(e)));
                    return false;
                }
                if (!r.Int32(e, entry, value)) return false;
                screw.nutColors.push_back(static_cast<NutColors>(value));
            }
        }
    }
    return true;
}

bool ReadBoard(FieldReader& r, const json& v, ScrewControllerData& board) {
    const std::string at = "screwControllerData";
    if (!r.Object(v, at)) return false;
    if (const json* p = Member(v, "allScrewDataList")) {
        std::string field = at + ".allScrewDataList";
        if (!r.Array(*p, field)) return false;
        // Sized first, so that each screw is read straight into its place and the index in an
        // error message is also its index in the list.
        board.allScrewDataList.resize(p->size());
        for (size_t i = 0; i < p->size(); ++i) {
            if (!ReadScrew(r, (*p)[i], fmt::format("{}[{}]", field, i), board.allScrewDataList[i]))
                return false;
        }
    }
    if (const json* p = Member(v, "emptyScrewCount")) {
        if (!r.Int32(*p, at + ".emptyScrewCount", board.emptyScrewCount)) return false;
    }
    return true;
}

// Only the board is required. The duration and the counts keep their defaults when absent, and the
// counts are taken as stored: neither this nor Check compares them with the screws' colours. Keys
// that are not known here are passed over.
bool ReadLevel(FieldReader& r, const json& v, LevelDataSo& level) {
    if (!v.is_object()) {
        r.Fail("", fmt::format("expected a level object at the top, found {}",
                               FieldReader::Describe(v)));
        return false;
    }
    const json* board = Member(v, "screwControllerData");
    if (!board) {
        r.Fail("screwControllerData", "missing: a level needs a board");
        return false;
    }
    if (!ReadBoard(r, *board, level.screwControllerData)) return false;

    struct IntField {
        const char* key;
        int32_t* out;
    };
    // Pairs each key with the member it fills. A new integer field needs a row here and a place in
    // ToJson, or it is lost on the next save.
    const IntField fields[] = {
        {"levelDuration", &level.levelDuration}, {"blueCount", &level.blueCount},
        {"redCount", &level.redCount},           {"yellowCount", &level.yellowCount},
        {"greenCount", &level.greenCount},       {"purpleCount", &level.purpleCount},
        {"brownCount", &level.brownCount},       {"total", &level.total},
    };
    for (const IntField& f : fields) {
        if (const json* p = Member(v, f.key)) {
            if (!r.Int32(*p, f.key, *f.out)) return false;
        }
    }
    return true;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says where.
std::string ParseErrorText(const char* what) {
    std::string_view text(what);
    if (auto close = text.find("] "); text.starts_with("[json.exception") && close != text.npos)
        text.remove_prefix(close + 2);
    return std::string(text);
}

// A level record of 10,000 screws is well under a megabyte; past this it is no level.
constexpr std::size_t LevelFileLimit = 16u << 20;

// --- Writing -------------------------------------------------------------------------------

// The shortest text that reads back as the same float. The reader goes through a double, so
// the rare text whose double rounds to another float is written with a double's digits.
std::string FloatText(float value) {
    if (value == 0.0f) return "0";  // also folds -0, which a JSON reader may not keep
    char buffer[64];
    // Given no format, to_chars writes the fewest digits that identify the float: 0.1f becomes
    // "0.1", not the longer digits of its exact value. It also ignores the locale, so the decimal
    // mark is a point everywhere.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    double back = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    // Repeats the reader's route, text to double to float. If that lands on the same float the
    // short text will do; if not, the float's exact value is written with enough digits for a
    // double, which then narrows back to it.
    if (static_cast<float>(back) == value) return text;
    auto [end2, ec2] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
    return ec2 == std::errc() ? std::string(buffer, end2) : text;
}

std::string ScrewJson(const SingleScrewData& s) {
    std::string out = "{\"screwPosition\":[";
    out += FloatText(s.screwPosition.x) + "," + FloatText(s.screwPosition.y) + "," +
           FloatText(s.screwPosition.z) + "]";
    if (s.nutLevelList) {
        out += ",\"nutLevelList\":[";
        for (size_t i = 0; i < s.nutLevelList->size(); ++i) {
            if (i) out += ",";
            out += std::to_string((*s.nutLevelList)[i]);
        }
        out += "]";
    }
    out += fmt::format(",\"maxCapacity\":{},\"id\":{},\"nutColors\":[", s.maxCapacity, s.id);
    for (size_t i = 0; i < s.nutColors.size(); ++i) {
        if (i) out += ",";
        std::string_view name = NutColorName(s.nutColors[i]);
        // NutColorName gives an empty name for a value it has no word for; the number is written
        // instead, and ReadScrew accepts both forms.
        if (name.empty()) {
            out += std::to_string(static_cast<int32_t>(s.nutColors[i]));
        } else {
            out += "\"";
            out += name;
            out += "\"";
        }
    }
    out += "]}";
    return out;
}

// Writes the text to a neighbouring temporary file and renames that over the target, so a write
// that fails halfway leaves the old file as it was. On failure the error holds the problem without
// the target's name, which the callers put in front.
bool WriteFileReplacing(const std::filesystem::path& file, const std::string& text,
                        std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = fmt::format("cannot create folder {}: {}", file.parent_path().string(),
                                ec.message());
            return false;
        }
    }
    std::filesystem::path temp = file;
    // Appended, not swapped for the extension: level.json gives level.json.tmp. Being in the same
    // folder keeps the rename within one file system.
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename below; Windows does not readily
        // rename a file that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot be written";
            return false;
        }
        out << text;
        // Pushes buffered text out now, so that a full disk shows up in the test below and not in
        // the destructor, where it would go unnoticed.
        out.flush();
        if (!out) {
            error = "cannot be written";
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is built before the clean-up, because remove overwrites ec.
        error = fmt::format("cannot be replaced: {}", ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Reads one list of pack.json into records, skipping bad ones with an error line.
void LoadPackList(const std::filesystem::path& folder, const std::string& packName,
                  const json& list, const char* key, std::vector<LevelDataSo>& records,
                  std::vector<std::string>& files, std::vector<LevelPack::Slot>& slots,
                  LevelPack& pack) {
    // Works in two passes. The first gives each entry a slot, with record -1 for a bad one; the
    // second points the bad slots at a good record, which can only be done once the later entries
    // are loaded.
    std::vector<size_t> bad;  // slots still to be pointed at the next good record
    auto report = [&](std::string line) {
        Log::Error(line);
        pack.problems.push_back(std::move(line));
        ++pack.skippedRecords;
        // The index is noted before the push, so it is the index of the slot being added. As each
        // entry adds exactly one slot, it is the entry's index in the list too.
        bad.push_back(slots.size());
        slots.push_back({-1, {}});
    };
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        if (!entry.is_string()) {
            report(fmt::format("{}: {}[{}]: expected a file path, found {}; record skipped",
                               packName, key, i, FieldReader::Describe(entry)));
            continue;
        }
        const std::string& relative = entry.get_ref<const std::string&>();
        // This bad is the problem text and hides the list of the same name; report still adds to
        // the outer one.
        if (auto bad = LevelDataFile::CheckPackEntry(relative)) {
            report(fmt::format("{}: {}[{}]: {}; record skipped", packName, key, i, *bad));
            continue;
        }
        std::filesystem::path file = folder / std::filesystem::path(relative);
        auto loaded = LevelDataFile::Load(file);
        if (!loaded) {
            report(loaded.Error() + "; record skipped");
            continue;
        }
        // The record's index is taken before the push. Records and files grow together and hold
        // good entries only, so once an entry has been skipped their indices fall behind those of
        // the slots.
        slots.push_back({static_cast<int>(records.size()), {}});
        records.push_back(std::move(loaded).Value());
        files.push_back(relative);
    }
    // A bad entry keeps its place and borrows the next good record.
    for (size_t at : bad) {
        // For entries good, bad, bad, good the slots start as 0, -1, -1, 1, and both bad ones end
        // up with record 1. With no good entry after it, a bad one takes record 0, the first of
        // the list.
        size_t next = at;
        while (next < slots.size() && slots[next].record < 0) ++next;
        const int record = next < slots.size() ? slots[next].record : 0;
        slots[at].record = record;
        // When nothing loaded there is no record 0 to name. The slot then keeps an empty standIn
        // and an index out of range, which PlayedSlots detects.
        if (static_cast<size_t>(record) < records.size())
            slots[at].standIn =
                fmt::format("{}: {}[{}] did not load; playing {} in its place", packName, key, at,
                            records[static_cast<size_t>(record)].name);
    }
}

// The slots of a list when they describe these records, else one per record in order.
std::vector<LevelPack::Slot> PlayedSlots(const std::vector<LevelPack::Slot>& slots,
                                         const std::vector<LevelDataSo>& records) {
    // Counts the slots that play their own record, those with an empty standIn. Entries good, bad,
    // good give two such slots and two records, so the slots fit and are returned. If records were
    // added or removed without the slots, the counts differ and each record gets a slot of its
    // own, in order.
    size_t own = 0;
    bool inRange = true;
    for (const auto& slot : slots) {
        own += slot.standIn.empty();
        inRange = inRange && slot.record >= 0 && static_cast<size_t>(slot.record) < records.size();
    }
    if (!slots.empty() && inRange && own == records.size()) return slots;
    std::vector<LevelPack::Slot> all;
    for (size_t i = 0; i < records.size(); ++i) all.push_back({static_cast<int>(i), {}});
    return all;
}

}  // namespace

// --- LevelPack -----------------------------------------------------------------------------

std::vector<LevelPack::Slot> LevelPack::PlayedLevelSlots() const {
    return PlayedSlots(levelSlots, levelDatas);
}

std::vector<LevelPack::Slot> LevelPack::PlayedSecondaryLevelSlots() const {
    return PlayedSlots(secondaryLevelSlots, secondaryLevelDatas);
}

// --- LevelDataFile -------------------------------------------------------------------------

LevelFileResult<LevelDataSo> LevelDataFile::Parse(std::string_view text,
                                                  std::string_view sourceName, std::string name) {
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so it has to be caught first.
        return LevelFileResult<LevelDataSo>::Failure(
            fmt::format("{}: invalid JSON: {}", sourceName, ParseErrorText(e.what())));
    } catch (const json::exception& e) {
        // A number too large for any type is reported by the parser as out of range.
        return LevelFileResult<LevelDataSo>::Failure(
            fmt::format("{}: invalid JSON: {}", sourceName, e.what()));
    }

    LevelDataSo level;
    level.name = std::move(name);
    FieldReader reader{std::string(sourceName)};
    try {
        // The return value is not needed, since the reader remembers a failure and is asked below.
        ReadLevel(reader, document, level);
    } catch (const json::exception& e) {
        // The reader checks every type before reading it; this only keeps a missed case
        // from escaping the loader.
        reader.Fail("", ParseErrorText(e.what()));
    }
    if (reader.Failed()) return LevelFileResult<LevelDataSo>::Failure(reader.Error());
    // Runs only on a level that was read in full. Check does not know where the level came from,
    // so the source name is added here.
    if (auto problem = Check(level))
        return LevelFileResult<LevelDataSo>::Failure(fmt::format("{}: {}", sourceName, *problem));
    return LevelFileResult<LevelDataSo>::Success(std::move(level));
}

LevelFileResult<LevelDataSo> LevelDataFile::Load(const std::filesystem::path& file) {
    std::string text, error;
    if (!ReadTextFile(file, text, error, LevelFileLimit))
        return LevelFileResult<LevelDataSo>::Failure(error);
    // The level's name is the file name without folder and extension: levels/level_7.json gives
    // level_7. It is not stored in the JSON, so renaming the file renames the level.
    return Parse(text, file.string(), file.stem().string());
}

// Returns the first problem found, worded with the path of the field, or nothing when the level
// passes. An empty board passes, provided its spare count is 0.
std::optional<std::string> LevelDataFile::Check(const LevelDataSo& level) {
    const ScrewControllerData& board = level.screwControllerData;
    const auto& screws = board.allScrewDataList;
    std::map<int32_t, size_t> firstWithId;
    for (size_t i = 0; i < screws.size(); ++i) {
        const SingleScrewData& s = screws[i];
        std::string at = fmt::format("screwControllerData.allScrewDataList[{}]", i);
        // Has to come before the comparison of nuts with capacity, where a negative capacity cast
        // to size_t would turn into a huge one and let any number of nuts through.
        if (s.maxCapacity < 1)
            return fmt::format("{}.maxCapacity: capacity {} is below 1", at, s.maxCapacity);
        // emplace leaves an existing entry alone, so the message can point at the first screw that
        // used the id.
        auto [it, fresh] = firstWithId.emplace(s.id, i);
        if (!fresh)
            return fmt::format("{}.id: id {} is already used by allScrewDataList[{}]", at, s.id,
                               it->second);
        if (s.nutLevelList) {
            const auto& levels = *s.nutLevelList;
            for (size_t n = 0; n < levels.size(); ++n) {
                if (levels[n] < 0 || levels[n] >= NutColorCount)
                    return fmt::format("{}.nutLevelList[{}]: nut level {} is outside 0..5", at, n,
                                       levels[n]);
            }
            if (levels.size() > static_cast<size_t>(s.maxCapacity))
                return fmt::format("{}.nutLevelList: {} nuts are more than the capacity {}", at,
                                   levels.size(), s.maxCapacity);
        }
    }
    // The sign is tested first for the same reason as above: the cast in the second half is only
    // right for a count that is not negative. A count equal to the number of screws is allowed.
    if (board.emptyScrewCount < 0 || static_cast<size_t>(board.emptyScrewCount) > screws.size())
        return fmt::format(
            "screwControllerData.emptyScrewCount: spare count {} is outside 0..{} (the number of "
            "screws)",
            board.emptyScrewCount, screws.size());
    return std::nullopt;
}

// Writes the fields in a fixed order and layout, so equal levels give equal text. It does not
// check anything itself; Save does that first. Doubled braces in the fmt strings stand for single
// ones.
std::string LevelDataFile::ToJson(const LevelDataSo& level) {
    const ScrewControllerData& board = level.screwControllerData;
    std::string out = "{\n  \"screwControllerData\": {\n    \"allScrewDataList\": [";
    for (size_t i = 0; i < board.allScrewDataList.size(); ++i) {
        out += i ? ",\n      " : "\n      ";
        out += ScrewJson(board.allScrewDataList[i]);
    }
    out += board.allScrewDataList.empty() ? "],\n" : "\n    ],\n";
    out += fmt::format("    \"emptyScrewCount\": {}\n  }},\n", board.emptyScrewCount);
    out += fmt::format(
        "  \"levelDuration\": {},\n  \"blueCount\": {},\n  \"redCount\": {},\n"
        "  \"yellowCount\": {},\n  \"greenCount\": {},\n  \"purpleCount\": {},\n"
        "  \"brownCount\": {},\n  \"total\": {}\n}}\n",
        level.levelDuration, level.blueCount, level.redCount, level.yellowCount, level.greenCount,
        level.purpleCount, level.brownCount, level.total);
    return out;
}

LevelFileResult<std::filesystem::path> LevelDataFile::Save(const LevelDataSo& level,
                                                           const std::filesystem::path& file) {
    using Result = LevelFileResult<std::filesystem::path>;
    // Checked before the disk is touched, so a refused level leaves an existing file unchanged.
    if (auto problem = Check(level))
        return Result::Failure(fmt::format("{}: {}; not written", file.string(), *problem));
    std::string error;
    if (!WriteFileReplacing(file, ToJson(level), error))
        return Result::Failure(fmt::format("{}: {}", file.string(), error));
    return Result::Success(file);
}

// Returns what is wrong with a pack entry, or nothing if it may be joined to the pack folder. It
// looks at the text alone and does not ask whether the file exists. LoadPackList skips an entry
// that fails, while SavePackList refuses the whole list.
std::optional<std::string> LevelDataFile::CheckPackEntry(std::string_view entry) {
    if (entry.empty()) return "empty path";
    // Both separators count, so that a pack made on one system cannot escape on another.
    if (entry.front() == '/' || entry.front() == '\\')
        return fmt::format("\"{}\" is an absolute path; paths are relative to the pack folder",
                           entry);
    if (entry.size() >= 2 && entry[1] == ':')
        return fmt::format("\"{}\" names a drive; paths are relative to the pack folder", entry);
    size_t start = 0;
    // Goes through the path part by part. For "a/../b" the parts are "a" and then "..", which is
    // refused; a name such as "..a" is not, because the whole part has to match. The <= lets a
    // path ending in a separator finish with one empty part, for which substr is still valid.
    while (start <= entry.size()) {
        size_t end = entry.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = entry.size();
        if (entry.substr(start, end - start) == "..")
            return fmt::format("\"{}\" goes outside the pack folder (\"..\")", entry);
        start = end + 1;
    }
    return std::nullopt;
}

namespace {
// What a pack needs of its lists as a whole, in either form: a main level, and a secondary
// list as long as the main one (the game picks secondary records by level mod the main count,
// so each main slot needs one), else a line that says so.
LevelFileResult<LevelPack> CheckLists(LevelPack pack, const std::string& packName) {
    using Result = LevelFileResult<LevelPack>;
    // Asks for records, not slots: a list whose entries all failed has slots but nothing to play.
    if (pack.levelDatas.empty())
        return Result::Failure(fmt::format("{}: levelDatas: no playable main level", packName));
    if (pack.secondaryLevelSlots.size() < pack.levelSlots.size()) {
        std::string line = fmt::format(
            "{}: secondaryLevelDatas: {} records for {} main levels; the secondary list must be "
            "at least as long as the main list",
            packName, pack.secondaryLevelSlots.size(), pack.levelSlots.size());
        Log::Error(line);
        pack.problems.push_back(std::move(line));
    }
    return Result::Success(std::move(pack));
}
}  // namespace

LevelFileResult<LevelPack> LevelDataFile::LoadPack(const std::filesystem::path& folder) {
    using Result = LevelFileResult<LevelPack>;
    // The designer's pack.json, else the pack.bin the build made of one.
    const std::filesystem::path listFile = folder / "pack.json";
    const std::filesystem::path binaryFile = folder / LevelPackFile::FileName;
    std::error_code ec;
    std::string bytes, error;
    // pack.json wins when both are there. With neither, the code goes on to read pack.json and its
    // failure is the one returned.
    if (!std::filesystem::exists(listFile, ec) && std::filesystem::exists(binaryFile, ec)) {
        if (!ReadTextFile(binaryFile, bytes, error, LevelFileLimit)) return Result::Failure(error);
        auto decoded = LevelPackFile::Decode(bytes, folder, binaryFile.string());
        if (!decoded) return decoded;
        return CheckLists(std::move(decoded).Value(), binaryFile.string());
    }
    if (!ReadTextFile(listFile, bytes, error, LevelFileLimit)) return Result::Failure(error);
    return ParsePack(bytes, folder);
}

// Fails as a whole only when the JSON is broken, a list has the wrong type or no main level could
// be loaded. Single bad entries are noted in the pack's problems and loading goes on.
LevelFileResult<LevelPack> LevelDataFile::ParsePack(std::string_view text,
                                                    const std::filesystem::path& folder) {
    using Result = LevelFileResult<LevelPack>;
    const std::string packName = (folder / "pack.json").string();
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        return Result::Failure(
            fmt::format("{}: invalid JSON: {}", packName, ParseErrorText(e.what())));
    } catch (const json::exception& e) {
        return Result::Failure(fmt::format("{}: invalid JSON: {}", packName, e.what()));
    }
    if (!document.is_object())
        return Result::Failure(fmt::format("{}: expected an object at the top, found {}", packName,
                                           FieldReader::Describe(document)));

    LevelPack pack;
    pack.folder = folder;
    // Stands in for a missing list. A missing main list then fails in CheckLists, while a missing
    // secondary one only adds a problem line.
    const json empty = json::array();
    for (const char* key : {"levelDatas", "secondaryLevelDatas"}) {
        const json* list = Member(document, key);
        if (list && !list->is_array())
            return Result::Failure(fmt::format("{}: {}: expected a list of file paths, found {}",
                                               packName, key, FieldReader::Describe(*list)));
        bool main = std::string_view(key) == "levelDatas";
        LoadPackList(folder, packName, list ? *list : empty, key,
                     main ? pack.levelDatas : pack.secondaryLevelDatas,
                     main ? pack.levelFiles : pack.secondaryLevelFiles,
                     main ? pack.levelSlots : pack.secondaryLevelSlots, pack);
    }

    return CheckLists(std::move(pack), packName);
}

LevelFileResult<std::filesystem::path> LevelDataFile::SavePackList(
    const std::filesystem::path& folder, const std::vector<std::string>& levelFiles,
    const std::vector<std::string>& secondaryLevelFiles) {
    using Result = LevelFileResult<std::filesystem::path>;
    const std::filesystem::path packFile = folder / "pack.json";
    for (const auto* list : {&levelFiles, &secondaryLevelFiles}) {
        for (const std::string& entry : *list) {
            if (auto bad = CheckPackEntry(entry))
                return Result::Failure(fmt::format("{}: {}; not written", packFile.string(), *bad));
        }
    }
    auto listText = [](const std::vector<std::string>& files) {
        std::string out = "[";
        for (size_t i = 0; i < files.size(); ++i) {
            out += i ? ",\n    " : "\n    ";
            // dump adds the quotes and escapes, so a backslash or quote in a path stays valid
            // JSON. The replace handler puts a replacement character where a name is not valid
            // UTF-8; the default handler would throw.
            out += json(files[i]).dump(-1, ' ', false, json::error_handler_t::replace);
        }
        out += files.empty() ? "]" : "\n  ]";
        return out;
    };
    std::string text = "{\n  \"levelDatas\": " + listText(levelFiles) +
                       ",\n  \"secondaryLevelDatas\": " + listText(secondaryLevelFiles) + "\n}\n";
    std::string error;
    if (!WriteFileReplacing(packFile, text, error))
        return Result::Failure(fmt::format("{}: {}", packFile.string(), error));
    return Result::Success(packFile);
}
