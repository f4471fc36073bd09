/*
 * Turns a level pack into one checksummed run of bytes and back. Encode builds the body first,
 * because the header in front of it holds the body's size and CRC-32. Decode checks the header and
 * the checksum before it reads any record, then puts each record through LevelDataFile's entry and
 * level checks; the first failure refuses the whole pack. PutRecord and TakeRecord must agree
 * field by field, so a change to one needs the same change in the other and a new FileVersion.
 */
#include "Scripts/Data/Level System/LevelPackFile.h"

#include <cstdint>

#include <fmt/format.h>

#include "Platform/Core/ByteFields.h"
#include "Platform/Core/Crc32.h"

namespace {

constexpr std::string_view Magic = "LVPK";
constexpr uint32_t FileVersion = 1;
// Four bytes of magic plus three u32 fields (version, body size, CRC-32): 4 + 12 = 16.
constexpr size_t HeaderBytes = 16;

void PutRecord(ByteWriter& w, const std::string& entry, const LevelDataSo& level) {
    w.Text(entry);
    for (int32_t v : {level.levelDuration, level.blueCount, level.redCount, level.yellowCount,
                      level.greenCount, level.purpleCount, level.brownCount, level.total})
        w.Put(v);
    const ScrewControllerData& board = level.screwControllerData;
    w.Put(board.emptyScrewCount);
    w.Count(board.allScrewDataList.size());
    for (const SingleScrewData& s : board.allScrewDataList) {
        for (int i = 0; i < 3; ++i) w.Put(s.screwPosition[i]);
        w.Put(s.maxCapacity);
        w.Put(s.id);
        // -1 keeps a screw without a list apart from one whose list is empty, which writes 0;
        // TakeRecord leaves the list unset for -1.
        w.Put(s.nutLevelList ? static_cast<int32_t>(s.nutLevelList->size()) : int32_t{-1});
        if (s.nutLevelList)
            for (int32_t v : *s.nutLevelList) w.Put(v);
        w.Count(s.nutColors.size());
        for (NutColors c : s.nutColors) w.Put(static_cast<int32_t>(c));
    }
}

// One record; false with what is wrong in `problem` ("cut short in <field>", or the field and
// its bad value).
bool TakeRecord(ByteReader& r, std::string& entry, LevelDataSo& level, std::string& problem) {
    // The field being read, named only when something is wrong with it.
    const char* field = "its entry";
    // One more than the index of the screw being read, so 0 means no screw has been reached and
    // name() falls back to field.
    size_t screw = 0;
    auto name = [&] {
        return screw ? fmt::format("screwControllerData.allScrewDataList[{}]", screw - 1)
                     : std::string(field);
    };
    auto cut = [&] {
        problem = "cut short in " + name();
        return false;
    };
    if (!r.Text(entry)) return cut();
    field = "its durations and counts";
    for (int32_t* v : {&level.levelDuration, &level.blueCount, &level.redCount, &level.yellowCount,
                       &level.greenCount, &level.purpleCount, &level.brownCount, &level.total})
        if (!r.Take(*v)) return cut();
    ScrewControllerData& board = level.screwControllerData;
    field = "screwControllerData";
    size_t screws = 0;
    // Three position floats, maxCapacity, id and the two list lengths make seven four-byte values,
    // the least a screw can take.
    constexpr size_t ScrewBytes = 7 * 4;  // a screw with no nuts and no colours
    if (!r.Take(board.emptyScrewCount) || !r.Count(screws, ScrewBytes)) return cut();
    board.allScrewDataList.resize(screws);
    for (size_t i = 0; i < screws; ++i) {
        SingleScrewData& s = board.allScrewDataList[i];
        screw = i + 1;
        int32_t levels = 0;
        for (int k = 0; k < 3; ++k)
            if (!r.Take(s.screwPosition[k])) return cut();
        if (!r.Take(s.maxCapacity) || !r.Take(s.id) || !r.Take(levels)) return cut();
        // -1 stands for no list and passes; PutRecord never writes a lower length.
        if (levels < -1) {
            problem = fmt::format("{}.nutLevelList: a length of {}", name(), levels);
            return false;
        }
        if (levels >= 0) {
            // Compares the length with the bytes left before the vector is allocated, so a wrong
            // length cannot ask for a huge list. With 10 bytes left, 10 / 4 allows two levels and
            // a length of 3 is refused.
            if (static_cast<size_t>(levels) > r.Left() / 4) return cut();
            std::vector<int32_t> list(static_cast<size_t>(levels));
            for (int32_t& v : list)
                if (!r.Take(v)) return cut();
            s.nutLevelList = std::move(list);
        }
        size_t colours = 0;
        if (!r.Count(colours, 4)) return cut();
        s.nutColors.resize(colours);
        for (NutColors& c : s.nutColors) {
            int32_t v = 0;
            r.Take(v);
            c = static_cast<NutColors>(v);
        }
    }
    return true;
}

}  // namespace

std::string LevelPackFile::Encode(const LevelPack& pack) {
    ByteWriter body;
    const struct {
        const std::vector<LevelDataSo>& records;
        const std::vector<std::string>& files;
    } lists[] = {{pack.levelDatas, pack.levelFiles},
                 {pack.secondaryLevelDatas, pack.secondaryLevelFiles}};
    // Nothing in the body marks which list is which; main first, secondary second is the order
    // Decode counts on.
    for (const auto& list : lists) {
        body.Count(list.records.size());
        // A record with no listed file, as in a pack put together in code, gets an entry made from
        // its name: "Level_000" becomes "Level_000.json".
        for (size_t i = 0; i < list.records.size(); ++i)
            PutRecord(body, i < list.files.size() ? list.files[i] : list.records[i].name + ".json",
                      list.records[i]);
    }
    ByteWriter file;
    file.bytes = Magic;
    file.Put(FileVersion);
    file.Count(body.bytes.size());
    file.Put(Crc32(body.bytes));
    return file.bytes + body.bytes;
}

LevelFileResult<LevelPack> LevelPackFile::Decode(std::string_view bytes,
                                                 const std::filesystem::path& folder,
                                                 std::string_view source) {
    using Result = LevelFileResult<LevelPack>;
    auto fail = [&](std::string problem) {
        return Result::Failure(fmt::format("{}: {}", source, problem));
    };
    if (!bytes.starts_with(Magic))
        return fail("not a level pack (it does not start with \"LVPK\")");
    ByteReader header(bytes.substr(Magic.size()));
    uint32_t version = 0, size = 0, crc = 0;
    // The length test also keeps the substr at HeaderBytes below within range, since substr throws
    // when its start lies past the end.
    if (bytes.size() < HeaderBytes || !header.Take(version) || !header.Take(size) ||
        !header.Take(crc))
        return fail("cut short in its header");
    // Checked before size and checksum, so a file of another version is reported as that and not
    // as damaged.
    if (version != FileVersion)
        return fail(fmt::format("version {} of the level pack; this build reads version {}",
                                version, FileVersion));
    const std::string_view body = bytes.substr(HeaderBytes);
    // The size must match exactly: with 100 in the header, a body of 98 bytes and one of 101 are
    // both refused.
    if (body.size() != size)
        return fail(
            fmt::format("damaged: {} bytes after the header, where it says {}", body.size(), size));
    if (const uint32_t actual = Crc32(body); actual != crc)
        return fail(fmt::format("damaged: its CRC-32 is {:08x}, where the header says {:08x}",
                                actual, crc));

    LevelPack pack;
    pack.folder = folder;
    ByteReader r(body);
    const struct {
        const char* key;
        std::vector<LevelDataSo>& records;
        std::vector<std::string>& files;
        std::vector<LevelPack::Slot>& slots;
    } lists[] = {{"levelDatas", pack.levelDatas, pack.levelFiles, pack.levelSlots},
                 {"secondaryLevelDatas", pack.secondaryLevelDatas, pack.secondaryLevelFiles,
                  pack.secondaryLevelSlots}};
    // One entry length, eight values from levelDuration to total, emptyScrewCount and the screw
    // count: 1 + 8 + 1 + 1 = 11 four-byte values.
    constexpr size_t RecordBytes = 11 * 4;  // an empty entry, the counts, no screws
    for (const auto& list : lists) {
        size_t count = 0;
        if (!r.Count(count, RecordBytes)) return fail(fmt::format("{}: cut short", list.key));
        for (size_t i = 0; i < count; ++i) {
            std::string entry, problem;
            LevelDataSo level;
            if (!TakeRecord(r, entry, level, problem))
                return fail(fmt::format("{}[{}]: {}", list.key, i, problem));
            if (auto bad = LevelDataFile::CheckPackEntry(entry))
                return fail(fmt::format("{}[{}]: {}", list.key, i, *bad));
            // The name is not stored as a field of its own; it comes back from the entry, so
            // "Main/Level_003.json" gives "Level_003". It is set before Check so that the complete
            // record is tested.
            level.name = std::filesystem::path(entry).stem().string();
            if (auto problem = LevelDataFile::Check(level))
                return fail(fmt::format("{}[{}] ({}): {}", list.key, i, entry, *problem));
            list.slots.push_back({static_cast<int>(list.records.size()), {}});
            list.records.push_back(std::move(level));
            list.files.push_back(std::move(entry));
        }
    }
    // Matching size and checksum do not prove that the counts inside use up the whole body, so
    // leftover bytes are refused too.
    if (!r.AtEnd()) return fail("bytes after the secondary list");
    return Result::Success(std::move(pack));
}
