// The level pack in one file, as the build makes it and the game reads it: the same records
// as pack.json, and a clear refusal of a file the build did not make.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Platform/Core/Crc32.h"
#include "Platform/Core/Log.h"
#include "Scripts/Data/Level System/LevelDataFile.h"
#include "Scripts/Data/Level System/LevelPackFile.h"

namespace fs = std::filesystem;

namespace {

// A folder of the test's own (other builds' tests may run beside it), removed by the test.
fs::path OwnFolder(const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

LevelDataSo Level(const std::string& name, std::vector<std::vector<int32_t>> stacks) {
    LevelDataSo level;
    level.name = name;
    level.levelDuration = 90;
    level.blueCount = 3;
    for (size_t i = 0; i < stacks.size(); ++i) {
        SingleScrewData s;
        s.screwPosition = {static_cast<float>(i) - 0.5f, 0, 1.25f};
        s.id = static_cast<int32_t>(i);
        s.nutLevelList = stacks[i];
        for (int32_t v : stacks[i]) s.nutColors.push_back(static_cast<NutColors>(v));
        level.screwControllerData.allScrewDataList.push_back(s);
    }
    level.screwControllerData.emptyScrewCount = 1;
    return level;
}

LevelPack TwoLevels() {
    LevelPack pack;
    pack.levelDatas = {Level("a", {{0, 0, 1}, {1, 1, 0, 0}, {}}), Level("b", {{2}, {}})};
    pack.levelFiles = {"Main/a.json", "Main/b.json"};
    // A screw made in code has no level list; the file keeps that apart from an empty one.
    pack.levelDatas[1].screwControllerData.allScrewDataList[1].nutLevelList.reset();
    pack.secondaryLevelDatas = {pack.levelDatas[1], pack.levelDatas[0]};
    pack.secondaryLevelFiles = {"Secondary/b.json", "Secondary/a.json"};
    return pack;
}

// The file with its body changed in place and its header made to match again: what a file
// the build did not make, but that passes the checksum, looks like.
std::string Rewritten(std::string file, size_t at, int32_t value) {
    std::memcpy(&file[at], &value, 4);
    const uint32_t crc = Crc32(std::string_view(file).substr(16));
    std::memcpy(&file[12], &crc, 4);
    return file;
}

}  // namespace

TEST(LevelPackFile, HoldsEveryRecordAndEntryOfItsPack) {
    const LevelPack pack = TwoLevels();
    auto back = LevelPackFile::Decode(LevelPackFile::Encode(pack), "/packs/x", "x/pack.bin");
    ASSERT_TRUE(back) << back.Error();
    const LevelPack& p = back.Value();
    EXPECT_EQ(p.levelDatas, pack.levelDatas);
    EXPECT_EQ(p.secondaryLevelDatas, pack.secondaryLevelDatas);
    EXPECT_EQ(p.levelFiles, pack.levelFiles);
    EXPECT_EQ(p.secondaryLevelFiles, pack.secondaryLevelFiles);
    EXPECT_EQ(p.folder, "/packs/x");
    ASSERT_EQ(p.levelSlots.size(), 2u);
    EXPECT_EQ(p.levelSlots[1].record, 1);
    EXPECT_TRUE(p.levelSlots[1].standIn.empty());
}

TEST(LevelPackFile, AFileTheBuildDidNotMakeIsRefusedWithItsFileAndField) {
    const std::string good = LevelPackFile::Encode(TwoLevels());
    // Byte offsets in TwoLevels' file: after the 16 of the header, the main count at 16;
    // record a's entry's length at 20 ("Main/a.json" follows), its 8 counts from 35, its
    // spares at 67, its screw count at 71; its first screw from 75: the position, the
    // capacity at 87, the id at 91, the level list's length at 95, the first level at 99.
    std::string flipped = good;
    flipped[200] ^= 0x40;
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"not a pack", "{\"levelDatas\":[]}", "x/pack.bin: not a level pack"},
        {"cut in the header", good.substr(0, 10), "x/pack.bin: cut short in its header"},
        {"cut in the body", good.substr(0, good.size() - 5), "damaged: "},
        {"a byte changed", flipped, "x/pack.bin: damaged: its CRC-32 is"},
        {"a nut level out of range", Rewritten(good, 99, 7),
         "x/pack.bin: levelDatas[0] (Main/a.json): "
         "screwControllerData.allScrewDataList[0].nutLevelList[0]: nut level 7 is outside 0..5"},
        {"a level list longer than the file", Rewritten(good, 95, 0x7fffffff),
         "x/pack.bin: levelDatas[0]: cut short in screwControllerData.allScrewDataList[0]"},
        {"more records than the file holds", Rewritten(good, 16, 1 << 30),
         "x/pack.bin: levelDatas: cut short"},
    };
    for (const auto& c : cases) {
        auto r = LevelPackFile::Decode(c.bytes, "x", "x/pack.bin");
        ASSERT_FALSE(r) << c.what;
        EXPECT_NE(r.Error().find(c.says), std::string::npos) << c.what << ": " << r.Error();
    }
}

TEST(LevelPackFile, AFolderPlaysItsPackJsonElseItsPackFile) {
    const fs::path folder = OwnFolder("threadlock-pack-file-test");
    ASSERT_FALSE(folder.empty());
    LevelPack shortSecondary = TwoLevels();
    shortSecondary.secondaryLevelDatas.resize(1);
    shortSecondary.secondaryLevelFiles.resize(1);
    std::ofstream(folder / "pack.bin", std::ios::binary) << LevelPackFile::Encode(shortSecondary);
    LogRecorder log;
    Log::SetEchoToStderr(false);
    auto binary = LevelDataFile::LoadPack(folder);
    ASSERT_TRUE(binary) << binary.Error();
    EXPECT_EQ(binary.Value().levelDatas, TwoLevels().levelDatas);
    // The lists' lengths are checked as for pack.json, naming the file.
    EXPECT_TRUE(log.Contains((folder / "pack.bin").string() +
                             ": secondaryLevelDatas: 1 records for 2 main levels"));

    std::ofstream(folder / "pack.json") << R"({"levelDatas":["b.json"]})";
    std::ofstream(folder / "b.json") << LevelDataFile::ToJson(TwoLevels().levelDatas[1]);
    auto designers = LevelDataFile::LoadPack(folder);
    Log::SetEchoToStderr(true);
    ASSERT_TRUE(designers) << designers.Error();
    ASSERT_EQ(designers.Value().levelDatas.size(), 1u);
    EXPECT_EQ(designers.Value().levelDatas[0].name, "b");
    fs::remove_all(folder);
}

// The game ships the pack the build made of Assets/Levels: record for record the designers'.
TEST(ShippedPack, ThePackFileIsPackJsonRecordForRecord) {
    LogRecorder log;
    auto designers = LevelDataFile::LoadPack(fs::path(THREADLOCK_SOURCE_DIR) / "Assets/Levels");
    auto shipped = LevelDataFile::LoadPack(fs::path(THREADLOCK_SHIPPED_ASSETS) / "Levels");
    ASSERT_TRUE(designers) << designers.Error();
    ASSERT_TRUE(shipped) << shipped.Error();
    EXPECT_TRUE(shipped.Value().problems.empty());
    EXPECT_EQ(shipped.Value().levelDatas, designers.Value().levelDatas);
    EXPECT_EQ(shipped.Value().secondaryLevelDatas, designers.Value().secondaryLevelDatas);
    EXPECT_EQ(shipped.Value().levelFiles, designers.Value().levelFiles);
    EXPECT_EQ(shipped.Value().secondaryLevelFiles, designers.Value().secondaryLevelFiles);
}

// The build refuses a pack with a bad record, naming its file and field, and writes nothing.
TEST(ShippedPack, TheBuildRefusesAPackWithABadRecord) {
    const fs::path folder = OwnFolder("threadlock-bake-test");
    ASSERT_FALSE(folder.empty());
    LevelDataSo bad = TwoLevels().levelDatas[0];
    std::ofstream(folder / "a.json") << LevelDataFile::ToJson(bad);
    std::string text = LevelDataFile::ToJson(bad);
    text.replace(text.find("\"nutLevelList\":[0"), 17, "\"nutLevelList\":[8");
    std::ofstream(folder / "bad.json") << text;
    std::ofstream(folder / "pack.json")
        << R"({"levelDatas":["a.json","bad.json"],"secondaryLevelDatas":["a.json","a.json"]})";
    const fs::path out = folder / "out" / "pack.bin", err = folder / "stderr.txt";
    const std::string command = std::string(THREADLOCK_BAKE) + " pack " + folder.string() + " " +
                                out.string() + " 2>" + err.string();
    const int status = std::system(command.c_str());
    std::ifstream in(err);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(said.find((folder / "bad.json").string() +
                        ": screwControllerData.allScrewDataList[0].nutLevelList[0]: nut level 8 "
                        "is outside 0..5"),
              std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(out));
    fs::remove_all(folder);
}
