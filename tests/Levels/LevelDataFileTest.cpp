// Level files and packs: what loads, the errors for what does not, and the round trip.

#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <random>

#include "Platform/Core/Log.h"
#include "Scripts/Data/Level System/LevelDataFile.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    // The path depends on the name alone, so each test passes a different one. Two live folders of
    // one name would wipe each other's files.
    explicit TempFolder(const std::string& name)
        : _path(fs::temp_directory_path() / ("threadlock-levels-test-" + name)) {
        // Clears what a run that ended before the destructor may have left, so every test starts
        // from an empty folder. A folder that does not exist is no error here.
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~TempFolder() { fs::remove_all(_path); }
    const fs::path& Path() const { return _path; }
    // Makes the folders in between, so "Main/Level_042.json" works in an empty folder. An existing
    // file is replaced, which lets a test rewrite pack.json between loads. The stream is a
    // temporary, closed at the end of its statement, so the text is on disk before the path is
    // returned.
    fs::path Write(const std::string& relative, const std::string& text) const {
        fs::path file = _path / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    fs::path _path;
};

// The first screw gives every field, the second leaves out maxCapacity and nutColors, and the
// third leaves out the position as well. Several tests count on these values, among them the list
// 0,0,1 of the first screw.
const char* const GoodLevel =
    R"({"screwControllerData":{"allScrewDataList":[)"
    R"({"screwPosition":[-0.5,0,1.25],"nutLevelList":[0,0,1],"maxCapacity":4,"id":0,"nutColors":["Blue","Blue","Red"]},)"
    R"({"screwPosition":[0.5,0,1.25],"nutLevelList":[1,1,0,0],"id":1},)"
    R"({"nutLevelList":[1],"id":2}],"emptyScrewCount":1},"levelDuration":75,"blueCount":2,"total":3})";

// Pastes both texts in unchecked, so a case can put something that is no object in the screw list.
// A caller that passes rest replaces the default emptyScrewCount and has to give its own. An empty
// rest would leave a trailing comma and so invalid JSON.
std::string Board(const std::string& screws, const std::string& rest = R"("emptyScrewCount":0)") {
    return R"({"screwControllerData":{"allScrewDataList":[)" + screws + "]," + rest + "}}";
}

}  // namespace

TEST(LevelDataFile, ReadsEveryFieldAndDefaultsTheRest) {
    auto r = LevelDataFile::Parse(GoodLevel, "good.json", "Level_007");
    ASSERT_TRUE(r) << r.Error();
    const LevelDataSo& l = r.Value();
    // The name comes from the third argument, as the JSON has no key for it.
    EXPECT_EQ(l.name, "Level_007");
    EXPECT_EQ(l.levelDuration, 75);
    EXPECT_EQ(l.blueCount, 2);
    EXPECT_EQ(l.redCount, 0);
    EXPECT_EQ(l.total, 3);
    const auto& screws = l.screwControllerData.allScrewDataList;
    ASSERT_EQ(screws.size(), 3u);
    // Exact comparison works because -0.5 and 1.25 have exact binary forms.
    EXPECT_EQ(screws[0].screwPosition, Vector3(-0.5f, 0.0f, 1.25f));
    EXPECT_EQ(screws[0].nutColors,
              (std::vector<NutColors>{NutColors::Blue, NutColors::Blue, NutColors::Red}));
    // This screw holds four nuts and gives no capacity. A default below 4 would make the loader
    // refuse the whole level.
    EXPECT_EQ(screws[1].maxCapacity, 4);
    EXPECT_TRUE(screws[1].nutColors.empty());
    EXPECT_EQ(screws[2].screwPosition, Vector3(0.0f));
    EXPECT_EQ(l.screwControllerData.emptyScrewCount, 1);
}

TEST(LevelDataFile, ReadsColourIntegersMissingListsAndIgnoresExtraKeys) {
    // Integers with no colour name, 7 and -2, are kept as they are, while 3 turns into Yellow. The
    // second screw sets an id because a repeated one is refused.
    auto r = LevelDataFile::Parse(
        Board(R"({"nutColors":["Green",7,-2,3],"note":"extra"},{"nutLevelList":null,"id":1})",
              R"("emptyScrewCount":1,"editorOnly":true)"),
        "x.json");
    ASSERT_TRUE(r) << r.Error();
    const auto& screws = r.Value().screwControllerData.allScrewDataList;
    EXPECT_EQ(screws[0].nutColors,
              (std::vector<NutColors>{NutColors::Green, static_cast<NutColors>(7),
                                      static_cast<NutColors>(-2), NutColors::Yellow}));
    // A missing list and an explicit null both end as "no list", which is a different state from
    // an empty list.
    EXPECT_FALSE(screws[0].nutLevelList.has_value());
    EXPECT_FALSE(screws[1].nutLevelList.has_value());
}

TEST(LevelDataFile, BadFilesNameTheFileAndTheField) {
    struct Case {
        std::string text;
        std::string expected;  // a fragment of the message after "bad.json: "
    };
    // The part of the field path that most screw cases share. The index after it counts from 0, so
    // "[2]" is the third screw.
    const std::string s = "screwControllerData.allScrewDataList";
    // Each text breaks one rule and is otherwise acceptable; the case with nut level 7, for one,
    // gives its three screws different ids so that no duplicate is reported instead. Numbers sit
    // just past a limit where they can: 2147483648 is INT32_MAX + 1, and column 24 is one past the
    // 23 characters of the first text. -4294967296 is -2^32, which a plain cut to 32 bits would
    // turn into an innocent 0. The upper limit for spares is the number of screws, hence 0..1 for
    // one screw and 0..2 for two.
    const Case cases[] = {
        {R"({"screwControllerData":)", "invalid JSON: parse error at line 1, column 24"},
        {"{\n\"levelDuration\": 5,\n}", "invalid JSON: parse error at line 3, column 1"},
        {"[1,2]", "expected a level object at the top, found a list"},
        {R"({"levelDuration":60})", "screwControllerData: missing"},
        {R"({"screwControllerData":[]})", "screwControllerData: expected an object, found a list"},
        {R"({"screwControllerData":{"allScrewDataList":{}}})",
         s + ": expected a list, found an object"},
        {Board("3"), s + "[0]: expected an object, found a number"},
        {Board(R"({"screwPosition":[1,2]})"), s + "[0].screwPosition: expected 3 numbers"},
        {Board(R"({"screwPosition":[1,"2",3]})"),
         s + "[0].screwPosition[1]: expected a number, found a string"},
        {Board(R"({"screwPosition":[1,2,1e39]})"),
         s + "[0].screwPosition[2]: 1e+39 is outside the range of a 32-bit float"},
        {Board(R"({"nutLevelList":"0,1"})"),
         s + "[0].nutLevelList: expected a list, found a string"},
        {Board(R"({"nutLevelList":[0,"1"]})"),
         s + "[0].nutLevelList[1]: expected an integer, found a string"},
        {Board(R"({"id":0},{"id":1},{"nutLevelList":[0,7],"id":2})"),
         s + "[2].nutLevelList[1]: nut level 7 is outside 0..5"},
        {Board(R"({"nutLevelList":[-1]})"),
         s + "[0].nutLevelList[0]: nut level -1 is outside 0..5"},
        {Board(R"({"nutLevelList":[0,1.5]})"),
         s + "[0].nutLevelList[1]: expected an integer, found a number with a fraction"},
        {Board(R"({"maxCapacity":0})"), s + "[0].maxCapacity: capacity 0 is below 1"},
        {Board(R"({"maxCapacity":2,"nutLevelList":[0,0,1]})"),
         s + "[0].nutLevelList: 3 nuts are more than the capacity 2"},
        {Board(R"({"maxCapacity":2147483648})"),
         s + "[0].maxCapacity: 2147483648 is not a 32-bit integer"},
        {Board(R"({"id":1},{"id":0},{"id":1})"),
         s + "[2].id: id 1 is already used by allScrewDataList[0]"},
        {Board(R"({"id":true})"), s + "[0].id: expected an integer, found a boolean"},
        {Board(R"({"nutColors":["Pink"]})"),
         s + "[0].nutColors[0]: \"Pink\" is not one of Blue, Red, Purple, Yellow, Brown, Green"},
        {Board(R"({"nutColors":[null]})"),
         s + "[0].nutColors[0]: expected a colour name or an integer, found null"},
        {Board("{}", R"("emptyScrewCount":-1)"),
         "screwControllerData.emptyScrewCount: spare count -1 is outside 0..1"},
        {Board(R"({"id":0},{"id":1})", R"("emptyScrewCount":3)"),
         "screwControllerData.emptyScrewCount: spare count 3 is outside 0..2"},
        {Board("{}", R"("emptyScrewCount":"1")"),
         "screwControllerData.emptyScrewCount: expected an integer, found a string"},
        {R"({"screwControllerData":{},"levelDuration":"60"})",
         "levelDuration: expected an integer, found a string"},
        {R"({"screwControllerData":{},"total":-4294967296})",
         "total: -4294967296 is not a 32-bit integer"},
    };
    for (const Case& c : cases) {
        auto r = LevelDataFile::Parse(c.text, "bad.json");
        // Stops the test at the first text that loads, since there is no error to look at then.
        // The checks below carry on, so one run shows every wrong message.
        ASSERT_FALSE(r) << c.text;
        // Searching backwards from position 0 can match only at the start, so the file name has to
        // come first.
        EXPECT_EQ(r.Error().rfind("bad.json: ", 0), 0u) << r.Error();
        EXPECT_NE(r.Error().find(c.expected), std::string::npos)
            << "got: " << r.Error() << "\nwanted: " << c.expected;
    }
}

TEST(LevelDataFile, LoadNamesTheRecordAfterItsFileAndReportsMissingFiles) {
    TempFolder folder("load");
    // The folder "Main" and the extension do not become part of the name.
    auto r = LevelDataFile::Load(folder.Write("Main/Level_042.json", GoodLevel));
    ASSERT_TRUE(r) << r.Error();
    EXPECT_EQ(r.Value().name, "Level_042");

    auto missing = LevelDataFile::Load(folder.Path() / "Main/Level_043.json");
    ASSERT_FALSE(missing);
    // Only the end of the path is compared, because the temporary folder differs between machines.
    EXPECT_NE(missing.Error().find("Level_043.json: can't be read: no such file"),
              std::string::npos)
        << missing.Error();
}

TEST(LevelDataFile, SavedRecordsLoadAsTheSameRecord) {
    // Awkward values on purpose: floats with long expansions, colours with no name, a screw
    // without a level list, extremes of the integers.
    LevelDataSo level;
    // Has to match the file name used below, as Load names the record after its file.
    level.name = "Level_009";
    level.levelDuration = -5;
    level.total = INT32_MIN;
    level.brownCount = INT32_MAX;
    SingleScrewData a;
    a.screwPosition = {0.1f, -2.5e-7f, 1e30f};
    // Three nuts on a capacity of 3: a full screw is still accepted.
    a.nutLevelList = std::vector<int32_t>{5, 0, 3};
    a.nutColors = {NutColors::Purple, static_cast<NutColors>(7), static_cast<NutColors>(INT32_MIN)};
    a.maxCapacity = 3;
    a.id = -7;
    SingleScrewData b;
    // The largest finite float and the smallest normal one, negated. This screw gets no level
    // list, which must come back as missing and not as empty.
    b.screwPosition = {FLT_MAX, -FLT_MIN, 3.0f};
    b.id = 12;
    b.maxCapacity = INT32_MAX;
    level.screwControllerData.allScrewDataList = {a, b};
    // Two spares for two screws is the highest count the loader accepts.
    level.screwControllerData.emptyScrewCount = 2;

    TempFolder folder("roundtrip");
    const fs::path file = folder.Path() / "Level_009.json";
    auto saved = LevelDataFile::Save(level, file);
    ASSERT_TRUE(saved) << saved.Error();
    auto loaded = LevelDataFile::Load(file);
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded.Value(), level);
    EXPECT_EQ(LevelDataFile::ToJson(loaded.Value()), LevelDataFile::ToJson(level));

    // Random records of every shape come back the same through the text.
    std::mt19937 random(12345);
    // Both ends are included. The generator is captured by reference, so each call moves it on; a
    // copy would repeat its numbers.
    auto any = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    for (int round = 0; round < 200; ++round) {
        LevelDataSo r;
        const int screws = any(0, 6);
        for (int i = 0; i < screws; ++i) {
            SingleScrewData s;
            // Screw i draws from 3i to 3i + 2, so screw 1 gets 3 to 5 and screw 2 gets 6 to 8. Ids
            // have gaps but never repeat, which the loader would refuse.
            s.id = i * 3 + any(0, 2);
            s.maxCapacity = any(1, 8);
            for (int k = 0; k < 3; ++k)
                s.screwPosition[k] = std::bit_cast<float>(static_cast<uint32_t>(any(0, INT32_MAX)));
            // Random bits can also form infinity or NaN. JSON has no number for either, and NaN
            // would not compare equal to itself.
            if (!std::isfinite(s.screwPosition.x)) s.screwPosition.x = 1.5f;
            if (!std::isfinite(s.screwPosition.y)) s.screwPosition.y = -0.75f;
            if (!std::isfinite(s.screwPosition.z)) s.screwPosition.z = 2.0f;
            // About one screw in five keeps no list at all. The others get one that may be empty,
            // so both states go through the text.
            if (any(0, 4) > 0) {
                s.nutLevelList.emplace();
                // Bounded by the capacity drawn above, since more nuts than that would be refused.
                for (int n = any(0, s.maxCapacity); n > 0; --n)
                    s.nutLevelList->push_back(any(0, 5));
            }
            // Colours from -3 to 9 include values without a name. Their number is not tied to the
            // capacity or to the level list.
            for (int n = any(0, 5); n > 0; --n)
                s.nutColors.push_back(static_cast<NutColors>(any(-3, 9)));
            r.screwControllerData.allScrewDataList.push_back(s);
        }
        // With no screws this can only be 0, the one count allowed for an empty board.
        r.screwControllerData.emptyScrewCount = any(0, screws);
        r.levelDuration = any(INT32_MIN, INT32_MAX);
        r.greenCount = any(-10, 10);
        auto back = LevelDataFile::Parse(LevelDataFile::ToJson(r), "round.json");
        ASSERT_TRUE(back) << back.Error() << "\n" << LevelDataFile::ToJson(r);
        ASSERT_EQ(back.Value(), r) << LevelDataFile::ToJson(r);
    }
}

TEST(LevelDataFile, SaveRefusesARecordThatWouldNotLoadAndKeepsTheOldFile) {
    TempFolder folder("refuse");
    const fs::path file = folder.Write("Level_001.json", GoodLevel);
    LevelDataSo bad = LevelDataFile::Load(file).Value();
    // As a colour, 7 is acceptable to the loader. Only the conversion on the next line makes the
    // record one that would not load.
    bad.screwControllerData.allScrewDataList[0].nutColors = {static_cast<NutColors>(7)};
    bad.ConvertColorDataToLevelData();  // level 7 now stands in the level list
    auto saved = LevelDataFile::Save(bad, file);
    ASSERT_FALSE(saved);
    EXPECT_NE(
        saved.Error().find("allScrewDataList[0].nutLevelList[0]: nut level 7 is outside 0..5"),
        std::string::npos)
        << saved.Error();
    // The refused save was aimed at the file the record came from. Reading back 0,0,1 shows that
    // the refusal came before the old contents were touched.
    auto again = LevelDataFile::Load(file);
    ASSERT_TRUE(again) << again.Error();
    EXPECT_EQ(*again.Value().screwControllerData.allScrewDataList[0].nutLevelList,
              (std::vector<int32_t>{0, 0, 1}));
}

TEST(LevelDataFile, PackEntriesStayInsideTheirFolder) {
    // Two dots count as a step up only when they are a whole part of the path, so "..a" and "..b"
    // are ordinary names. An empty result means the entry is accepted.
    for (const char* good : {"Main/Level_000.json", "Level.json", "..a/b.json", "a/..b/c.json"})
        EXPECT_FALSE(LevelDataFile::CheckPackEntry(good).has_value()) << good;
    // "Main/.." is refused although it leads only back to the pack folder. Backslashes and drive
    // letters are expected to be refused on every platform, not just on Windows.
    for (const char* bad : {"", "../x.json", "Main/../../x.json", "Main/..", "/etc/passwd",
                            "\\\\server\\x.json", "C:/x.json", "Main\\..\\..\\x.json"})
        EXPECT_TRUE(LevelDataFile::CheckPackEntry(bad).has_value()) << bad;
}

TEST(LevelDataFile, PackSkipsBadRecordsWithAnErrorLineAndKeepsTheRest) {
    TempFolder folder("pack");
    folder.Write("Main/Level_000.json", GoodLevel);
    folder.Write("Main/Level_001.json", Board(R"({"nutLevelList":[9]})"));
    folder.Write("Secondary/Level_000.json", GoodLevel);
    folder.Write(
        "pack.json",
        R"({"levelDatas":["Main/Level_000.json","Main/Level_001.json","../threadlock-levels-test-outside.json",
        "/etc/hostname",5,"Main/missing.json"],"secondaryLevelDatas":["Secondary/Level_000.json"]})");
    // Has to exist before LoadPack runs, as the checks below read the lines logged during the
    // load.
    LogRecorder log;
    // The errors are expected, so they are kept off the console. Echo comes back before the first
    // ASSERT, which could otherwise leave the test with it still off.
    Log::SetEchoToStderr(false);
    auto pack = LevelDataFile::LoadPack(folder.Path());
    Log::SetEchoToStderr(true);
    ASSERT_TRUE(pack) << pack.Error();
    EXPECT_EQ(pack.Value().levelDatas.size(), 1u);
    EXPECT_EQ(pack.Value().levelDatas[0].name, "Level_000");
    EXPECT_EQ(pack.Value().secondaryLevelDatas.size(), 1u);
    // Of the six main entries only the first loads. The other five are a bad nut level, a path
    // outside the folder, an absolute path, a number and a missing file.
    EXPECT_EQ(pack.Value().skippedRecords, 5);
    EXPECT_TRUE(
        log.Contains("Level_001.json: screwControllerData.allScrewDataList[0].nutLevelList[0]: nut "
                     "level 9 is outside 0..5; record skipped"));
    // The index is the position in pack.json, not among the loaded records, so it leads straight
    // to the entry to correct.
    EXPECT_TRUE(log.Contains(
        "levelDatas[2]: \"../threadlock-levels-test-outside.json\" goes outside the pack folder"));
    EXPECT_TRUE(log.Contains("levelDatas[3]: \"/etc/hostname\" is an absolute path"));
    EXPECT_TRUE(log.Contains("levelDatas[4]: expected a file path, found a number"));
    EXPECT_TRUE(log.Contains("missing.json: can't be read: no such file"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Error) << line.text;
}

TEST(LevelDataFile, PackReportsAShortSecondaryListAndFailsWithoutAMainLevel) {
    TempFolder folder("pack-lists");
    folder.Write("a.json", GoodLevel);
    folder.Write("b.json", GoodLevel);
    folder.Write("bad.json", "{");
    LogRecorder log;
    Log::SetEchoToStderr(false);

    folder.Write("pack.json",
                 R"({"levelDatas":["a.json","b.json"],"secondaryLevelDatas":["a.json"]})");
    // Unequal lists are reported, but the pack still loads.
    auto shortList = LevelDataFile::LoadPack(folder.Path());
    ASSERT_TRUE(shortList) << shortList.Error();
    EXPECT_TRUE(log.Contains("secondaryLevelDatas: 1 records for 2 main levels"));

    // The only main level fails to parse, so the main list ends up empty. A good secondary level
    // does not make up for that, and the whole pack fails.
    folder.Write("pack.json", R"({"levelDatas":["bad.json"],"secondaryLevelDatas":["a.json"]})");
    auto none = LevelDataFile::LoadPack(folder.Path());
    ASSERT_FALSE(none);
    EXPECT_NE(none.Error().find("levelDatas: no playable main level"), std::string::npos)
        << none.Error();

    // A bad entry costs one record, but a list of the wrong type fails the whole pack.
    folder.Write("pack.json", R"({"levelDatas":"a.json"})");
    auto notList = LevelDataFile::LoadPack(folder.Path());
    ASSERT_FALSE(notList);
    EXPECT_NE(notList.Error().find(
                  "pack.json: levelDatas: expected a list of file paths, found a string"),
              std::string::npos)
        << notList.Error();

    // The comma before the closing brace makes the pack file itself invalid JSON, so no entry is
    // reached.
    folder.Write("pack.json", R"({"levelDatas":["a.json"],})");
    auto invalid = LevelDataFile::LoadPack(folder.Path());
    ASSERT_FALSE(invalid);
    EXPECT_NE(invalid.Error().find("pack.json: invalid JSON: parse error at line 1"),
              std::string::npos)
        << invalid.Error();
    Log::SetEchoToStderr(true);
}
