// A level pack with a bad record: the record is skipped with an error line naming its file and
// field, and the game plays the others. A pack with no playable main level stops the program
// with that message before the data folder is touched.
#include <regex>

#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

struct BrokenRecord {
    const char* name;
    // A regular expression for the file's text and what replaces it.
    const char* pattern;
    const char* replacement;
    const char* field;  // the field the error line names
};

// Level_001: screws [4,2,2,2], [2,3,4,4], [3,4,3,3], [], duration 40.
const BrokenRecord BrokenRecords[] = {
    {"NutLevelOutOfRange", R"("nutLevelList":\[2,3,4,4\])", R"("nutLevelList":[2,7,4,4])",
     "screwControllerData.allScrewDataList[1].nutLevelList[1]"},
    {"DurationOfTheWrongType", R"("levelDuration": 40)", R"("levelDuration": "forty")",
     "levelDuration"},
    {"NoBoard", R"("screwControllerData")", R"("otherData")", "screwControllerData"},
    {"CapacityBelowOne", R"("maxCapacity":4,"id":3)", R"("maxCapacity":0,"id":3)",
     "screwControllerData.allScrewDataList[3].maxCapacity"},
};

// Test names and failure messages show the case by its name.
void PrintTo(const BrokenRecord& c, std::ostream* os) {
    *os << c.name;
}

class LevelPackFault : public FaultRun, public ::testing::WithParamInterface<BrokenRecord> {};

TEST_P(LevelPackFault, BadRecordIsSkippedWithItsFileAndFieldAndTheOthersPlay) {
    const BrokenRecord& c = GetParam();
    const fs::path pack = CopyShippedPack();
    const fs::path broken = pack / "Main" / "Level_001.json";
    const std::string text = ReadFile(broken);
    const std::string changed = std::regex_replace(text, std::regex(c.pattern), c.replacement);
    ASSERT_NE(changed, text) << "the shipped Level_001 has changed; update the breakage";
    WriteFile(broken, changed);

    const fs::path trace = dir / "trace.jsonl";
    const Result r = Run({"--data-dir", data.string(), "--levels", pack.string(), "--autoplay", "2",
                          "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string line = broken.string() + ": " + c.field + ": ";
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    EXPECT_TRUE(HasErrorWith(ReadTrace(trace), {line, "record skipped"}));
    EXPECT_NE(r.out.find("autoplay: 2 of 2 levels played"), std::string::npos) << r.out;
    // The main list closes up: the second level played is the one after the bad record.
    const std::vector<std::string> shown = LevelsShown(ReadTrace(trace));
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Level_000");
    EXPECT_EQ(shown[1], "Level_002");
}

// A bad record keeps its place: its number plays the next good record, with an error line
// when played, and every other number, main or secondary, plays what the pack lists for it.
TEST_F(FaultRun, BadRecordKeepsItsPlaceSoNoOtherLevelNumberChanges) {
    const fs::path pack = CopyShippedPack();
    WriteFile(pack / "Main" / "Level_001.json", "{ not json");
    WriteFile(pack / "Secondary" / "SecondaryLevel_001.json", "{ not json");
    // Past the main list, secondary records are picked by level number modulo its length.
    const int mainCount =
        static_cast<int>(json::parse(ReadFile(pack / "pack.json"))["levelDatas"].size());
    const struct {
        int stored;
        const char* plays;
        bool standIn;
    } cases[] = {{0, "Level_000", false},
                 {1, "Level_002", true},
                 {2, "Level_002", false},
                 {3, "Level_003", false},
                 {mainCount + 1, "SecondaryLevel_002", true},
                 {mainCount + 2, "SecondaryLevel_002", false},
                 {mainCount + 3, "SecondaryLevel_003", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        fs::remove_all(data);
        WriteFile(data / "store.dat", StoreFormat::Encode({{"Level", int32_t{c.stored}}}));
        const fs::path trace = dir / "trace.jsonl";
        const Result r =
            Run({"--data-dir", data.string(), "--levels", pack.string(), "--script",
                 WriteScript(R"({"t":0.5,"quit":true})").string(), "--trace", trace.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<json> lines = ReadTrace(trace);
        EXPECT_EQ(LevelsShown(lines), std::vector<std::string>{c.plays});
        EXPECT_EQ(HasErrorWith(lines, {"did not load; playing ", c.plays}), c.standIn);
    }
}

INSTANTIATE_TEST_SUITE_P(Broken, LevelPackFault, ::testing::ValuesIn(BrokenRecords),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelPackFault, NoPlayableMainLevelStopsWithThatMessageAndWritesNothing) {
    const fs::path pack = dir / "pack";
    const fs::path level0 = THREADLOCK_ASSETS_DIR "/Levels/Main/Level_000.json";
    WriteFile(pack / "Bad.json",
              std::regex_replace(ReadFile(level0), std::regex(R"("nutLevelList":\[2,2,2,5\])"),
                                 R"("nutLevelList":[2,2,2,9])"));
    fs::copy_file(level0, pack / "Good.json");
    WriteFile(pack / "pack.json",
              R"({"levelDatas":["Bad.json","Missing.json"],"secondaryLevelDatas":["Good.json"]})");
    const std::string store = StoreFormat::Encode({{"Level", int32_t{4}}, {"Money", 120.0f}});
    WriteFile(data / "store.dat", store);

    const Result r =
        Run({"--data-dir", data.string(), "--levels", pack.string(), "--autoplay", "1"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, -1) << "stopped by a signal";
    EXPECT_NE(r.err.find((pack / "pack.json").string() + ": levelDatas: no playable main level"),
              std::string::npos)
        << r.err;
    // Each record that failed is named too.
    EXPECT_NE(r.err.find((pack / "Bad.json").string() +
                         ": screwControllerData.allScrewDataList[0].nutLevelList[3]"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find((pack / "Missing.json").string()), std::string::npos) << r.err;

    // The data folder is as it was: the store untouched, nothing added beside it.
    EXPECT_EQ(ReadFile(data / "store.dat"), store);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(data))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"store.dat"});
}

}  // namespace
}  // namespace faults
