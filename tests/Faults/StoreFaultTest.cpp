// A damaged store file: an error line names it and says what is wrong, the file is kept aside
// as it was, the game plays, and the next run reads a good store. With a good backup beside
// it, the backup's values carry on: nothing stored is lost.
#include <signal.h>

#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

const StoreEntries Progress{{"Level", int32_t{3}}, {"Money", 500.0f}, {"HapticStatus", int32_t{1}}};

struct StoreDamage {
    const char* name;
    // Damages the good file in place.
    std::function<void(const fs::path& file)> damage;
    const char* problem;  // what the error line says is wrong
};

const StoreDamage StoreDamages[] = {
    {"ByteChanged",
     [](const fs::path& f) {
         std::string bytes = ReadFile(f);
         bytes[bytes.size() - 3] ^= 0x01;  // in the last value: still a well-formed line
         WriteFile(f, bytes);
     },
     "bad checksum"},
    {"CutShort", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 9); }, "truncated"},
    {"CutInItsHeader", [](const fs::path& f) { fs::resize_file(f, 12); }, "is damaged: "},
    {"Empty", [](const fs::path& f) { fs::resize_file(f, 0); }, "the file is empty"},
    {"FolderInItsPlace",
     [](const fs::path& f) {
         fs::remove(f);
         fs::create_directories(f / "inside");
     },
     "it is a folder"},
};

// Test names and failure messages show the case by its name.
void PrintTo(const StoreDamage& c, std::ostream* os) {
    *os << c.name;
}

class StoreFault : public FaultRun,
                   public ::testing::WithParamInterface<std::tuple<StoreDamage, bool>> {};

TEST_P(StoreFault, IsKeptAsideTheGamePlaysAndTheNextRunReadsAGoodStore) {
    const auto& [damage, withBackup] = GetParam();
    const fs::path file = data / "store.dat";
    WriteFile(file, StoreFormat::Encode(Progress));
    if (withBackup) fs::copy_file(file, data / "store.dat.bak");
    damage.damage(file);
    const bool wasFolder = fs::is_directory(file);
    const std::string damagedBytes = wasFolder ? std::string() : ReadFile(file);

    const fs::path trace = dir / "trace.jsonl";
    const Result r =
        Run({"--data-dir", data.string(), "--autoplay", "1", "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("autoplay: 1 of 1 levels played"), std::string::npos) << r.out;
    const std::vector<json> lines = ReadTrace(trace);
    const fs::path aside = data / "store.dat.damaged-1";
    EXPECT_TRUE(
        HasErrorWith(lines, {file.string(), damage.problem, aside.string(),
                             withBackup ? "loaded the backup" : "starting with an empty store"}))
        << r.err;
    EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;

    // Kept aside just as it was.
    ASSERT_TRUE(fs::exists(aside));
    if (wasFolder)
        EXPECT_TRUE(fs::is_directory(aside / "inside"));
    else
        EXPECT_EQ(ReadFile(aside), damagedBytes);

    // The run went on from the backup's progress, or from a first run's.
    const Added added = AddedByEvents(lines);
    const int32_t level = withBackup ? 3 : 0;
    const float money = withBackup ? 500.0f : 0.0f;
    ASSERT_FALSE(LevelsShown(lines).empty());
    EXPECT_EQ(LevelsShown(lines).front(), MainLevelName(level));
    std::string why;
    const auto stored = DecodeStore(file, &why);
    ASSERT_TRUE(stored) << why;
    EXPECT_EQ(StoredLevel(*stored), level + added.levels);
    EXPECT_EQ(StoredMoney(*stored), money + static_cast<float>(added.money));

    // The next run finds a good store and carries on from it.
    const Result again =
        Run({"--data-dir", data.string(), "--autoplay", "1", "--trace", trace.string()});
    ASSERT_EQ(again.status, 0) << again.err;
    const std::vector<json> next = ReadTrace(trace);
    EXPECT_FALSE(HasErrorWith(next, {"Store"})) << again.err;
    EXPECT_FALSE(fs::exists(data / "store.dat.damaged-2"));
    ASSERT_FALSE(LevelsShown(next).empty());
    EXPECT_EQ(LevelsShown(next).front(), MainLevelName(StoredLevel(*stored)));
}

INSTANTIATE_TEST_SUITE_P(Damaged, StoreFault,
                         ::testing::Combine(::testing::ValuesIn(StoreDamages), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithBackup" : "WithoutBackup");
                         });

// A store a newer version of the game wrote is no damage: going back to an older build must not
// lose it. It and its backup stay as they are; the run plays from the backup without saving.
TEST_F(FaultRun, ANewerStoreIsLeftAsItIsAndTheRunPlaysWithoutSaving) {
    const std::string newer = "threadlock-store 2 bytes=13 crc32=0badf00d\nLevel\tq\t40\n";
    const std::string backup = StoreFormat::Encode(Progress);
    WriteFile(data / "store.dat", newer);
    WriteFile(data / "store.dat.bak", backup);
    const fs::path trace = dir / "trace.jsonl";
    for (int run = 0; run < 2; ++run) {
        const Result r =
            Run({"--data-dir", data.string(), "--autoplay", "1", "--trace", trace.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<json> lines = ReadTrace(trace);
        EXPECT_TRUE(HasErrorWith(lines, {(data / "store.dat").string(), "newer version",
                                         "update the game", "without saving"}))
            << r.err;
        ASSERT_FALSE(LevelsShown(lines).empty());
        EXPECT_EQ(LevelsShown(lines).front(), MainLevelName(3));
        EXPECT_EQ(ReadFile(data / "store.dat"), newer);
        EXPECT_EQ(ReadFile(data / "store.dat.bak"), backup);
        EXPECT_FALSE(fs::exists(data / "store.dat.damaged-1"));
    }
}

// A second copy of the game on the folder a first one is playing in: it says so and stops
// (status 2) before it reads or writes anything there; the first plays on and saves.
TEST_F(FaultRun, SecondCopyOnTheSameDataFolderStopsAndTouchesNothing) {
    WriteFile(data / "store.dat", StoreFormat::Encode(Progress));
    int out = -1;
    // The first plays on until its trace, which this test stops reading, fills the pipe; then
    // it waits on the pipe, holding the folder, for as long as the test needs.
    const pid_t first =
        SpawnWithPipe({"--data-dir", data.string(), "--trace", "-", "--autoplay", "100000"}, out);
    ASSERT_GT(first, 0);
    // The first scene is loaded after the store is open and the folder locked.
    std::string seen;
    char chunk[4096];
    while (seen.find("\"kind\":\"scene\"") == std::string::npos) {
        const ssize_t n = ::read(out, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        ASSERT_GT(n, 0) << "the first copy ended early";
        seen.append(chunk, static_cast<size_t>(n));
    }
    const fs::path trace = dir / "second.jsonl";
    const Result second =
        Run({"--data-dir", data.string(), "--autoplay", "1", "--trace", trace.string()});
    ::kill(first, SIGKILL);
    Wait(first);
    ::close(out);

    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.err.find("Data folder \"" + data.string() +
                              "\" is in use by another copy of the game"),
              std::string::npos)
        << second.err;
    // It never got as far as playing: no level, no store write, no analytics.
    EXPECT_EQ(second.out.find("autoplay"), std::string::npos) << second.out;
    for (const json& l : ReadTrace(trace)) {
        EXPECT_NE(l["kind"], "store");
        EXPECT_NE(l["kind"], "analytics");
    }
    std::string why;
    ASSERT_TRUE(DecodeStore(data / "store.dat", &why)) << why;

    // With the first gone, the folder is free again.
    const Result again = Run({"--data-dir", data.string(), "--autoplay", "1"});
    EXPECT_EQ(again.status, 0) << again.err;
}

}  // namespace
}  // namespace faults
