// The program killed in the middle of a session: the store it leaves opens without damage, and
// holds the progress up to the last level or so. The test waits on the program's own progress
// lines, never on a timer.
#include <signal.h>

#include <cstdio>

#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

constexpr int WinsBeforeKill = 5;

class KillFault : public FaultRun {};

TEST_F(KillFault, StoreOpensCleanAfterASigkillAndKeepsTheProgress) {
    constexpr float MoneyBefore = 1000.0f;
    WriteFile(data / "store.dat", StoreFormat::Encode({{"Level", int32_t{0}}, {"Money", MoneyBefore}}));

    int fd = -1;
    const pid_t pid = SpawnWithPipe({"--data-dir", data.string(), "--autoplay", "50"}, fd);
    ASSERT_GT(pid, 0);
    std::FILE* out = ::fdopen(fd, "r");
    ASSERT_NE(out, nullptr);
    int won = 0;
    std::string last;
    char buffer[512];
    while (won < WinsBeforeKill && std::fgets(buffer, sizeof buffer, out)) {
        last = buffer;
        if (last.rfind("autoplay ", 0) != 0) continue;  // a level's line, not the summary
        won += last.find(" won ") != std::string::npos;
    }
    ::kill(pid, SIGKILL);
    const int status = Wait(pid);
    // What the program wrote before it died: a session cut short has no summary line. (Progress
    // lines held back in a buffer until the end would have let the whole session run first.)
    bool summary = false;
    while (std::fgets(buffer, sizeof buffer, out)) summary = summary || std::string(buffer).rfind("autoplay: ", 0) == 0;
    std::fclose(out);
    ASSERT_EQ(won, WinsBeforeKill) << "the run ended before " << WinsBeforeKill << " wins; last line: " << last;
    ASSERT_EQ(status, -1) << "it was not killed midway";
    ASSERT_FALSE(summary) << "the session had ended before the kill";

    // Whatever moment the kill hit, the file and its backup are whole snapshots.
    std::string why;
    const auto stored = DecodeStore(data / "store.dat", &why);
    ASSERT_TRUE(stored) << why;
    if (fs::exists(data / "store.dat.bak")) {
        EXPECT_TRUE(DecodeStore(data / "store.dat.bak", &why)) << why;
    }
    // Each won level but the last has been left by a next-level flow, which stores the level at
    // once and hands the store to its writer at the end of that frame; a whole level has been
    // played since, time enough for the writer to put it on disk. The last one's may not be.
    const int32_t level = StoredLevel(*stored);
    const float money = StoredMoney(*stored);
    EXPECT_GE(level, won - 1);
    EXPECT_GE(money, MoneyBefore);

    // The next run opens it without a word and goes on from there, losing nothing.
    const fs::path trace = dir / "trace.jsonl";
    const Result r = Run({"--data-dir", data.string(), "--autoplay", "1", "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> lines = ReadTrace(trace);
    EXPECT_FALSE(HasErrorWith(lines, {"Store"})) << r.err;
    ASSERT_FALSE(LevelsShown(lines).empty());
    EXPECT_EQ(LevelsShown(lines).front(), MainLevelName(level));
    const auto after = DecodeStore(data / "store.dat", &why);
    ASSERT_TRUE(after) << why;
    const Added added = AddedByEvents(lines);
    EXPECT_EQ(StoredLevel(*after), level + added.levels);
    EXPECT_EQ(StoredMoney(*after), money + static_cast<float>(added.money));
}

}  // namespace
}  // namespace faults
