// Kills a process in the middle of writing the store, hundreds of times, and checks what a later
// run finds. A killed process (unlike a power cut) loses nothing the kernel already has, so the
// renames alone must keep every file whole: each open must load the main file itself, with no
// error line, no fallback to the backup and no mix of two generations.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>

#include "Platform/Core/Log.h"
#include "Platform/Store/KeyValueStore.h"
#include "tests/Store/StoreFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int Iterations = 300;
constexpr int KeysCycled = 16;

// One commit: a, b, c and f all say generation g, and one of the cycled keys k0..k15 does too,
// which also makes the file grow over the first generations.
void WriteGeneration(KeyValueStore& store, int g) {
    store.SetInt("a", g);
    store.SetInt("b", g);
    store.SetInt("c", g);
    store.SetFloat("f", static_cast<float>(g) * 0.5f);
    store.SetInt("k" + std::to_string(g % KeysCycled), g);
}

// The generation a store holds; -1 when its values disagree, 0 when it is empty.
int GenerationOf(const KeyValueStore& store) {
    int g = store.GetInt("a", 0);
    if (g == 0) return store.HasKey("b") || store.HasKey("c") || store.HasKey("f") ? -1 : 0;
    bool whole = store.GetInt("b", -1) == g && store.GetInt("c", -1) == g &&
                 store.GetFloat("f", -1.0f) == static_cast<float>(g) * 0.5f &&
                 store.GetInt("k" + std::to_string(g % KeysCycled), -1) == g;
    return whole ? g : -1;
}

// The child: goes on from the generation it finds, writing one per frame and now and then
// flushing and telling the parent which generation is on disk. Exits only when killed.
[[noreturn]] void RunChild(const fs::path& dir, int reportFd, std::uint32_t seed) {
    KeyValueStore store;
    KeyValueStore::OpenStatus status = store.Open(dir);
    if (status != KeyValueStore::OpenStatus::Loaded && status != KeyValueStore::OpenStatus::Created)
        _exit(3);
    int g = GenerationOf(store);
    if (g < 0) _exit(4);
    std::minstd_rand rng(seed);
    for (int i = 0; i < 1'000'000; ++i) {
        WriteGeneration(store, ++g);
        store.EndOfFrame();
        if (rng() % 4 == 0) {
            if (!store.Flush()) _exit(5);
            if (::write(reportFd, &g, sizeof g) != static_cast<ssize_t>(sizeof g)) _exit(6);
        }
    }
    _exit(7);
}

using StoreCrashTest = StoreFolderTest;

TEST_F(StoreCrashTest, AProcessKilledWhileWritingLeavesOneWholeGeneration) {
    std::mt19937 rng(20240611);
    int lastSeen = 0;
    for (int iteration = 0; iteration < Iterations; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::uint32_t seed = rng();
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunChild(dir, fds[1], seed);
        }
        ::close(fds[1]);

        // Wait for a few flushed generations, then let the child run on for a random while
        // (counted in loop turns, not time) so that the kill lands anywhere in a write.
        int reportsWanted = std::uniform_int_distribution(1, 3)(rng);
        int flushed = 0;
        for (int reports = 0; reports < reportsWanted; ++reports) {
            int g = 0;
            ASSERT_EQ(::read(fds[0], &g, sizeof g), static_cast<ssize_t>(sizeof g))
                << "the child died early";
            flushed = g;
        }
        volatile int spun = 0;
        for (int spin = std::uniform_int_distribution(0, 200'000)(rng); spin > 0; --spin)
            spun = spin;
        static_cast<void>(spun);
        ::kill(pid, SIGKILL);
        int waitStatus = 0;
        ASSERT_EQ(::waitpid(pid, &waitStatus, 0), pid);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(waitStatus)) << "the child exited with " << WEXITSTATUS(waitStatus);

        LogRecorder log;
        KeyValueStore store;
        ASSERT_EQ(store.Open(dir), KeyValueStore::OpenStatus::Loaded);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        int g = GenerationOf(store);
        ASSERT_GT(g, 0) << "mixed generations";
        EXPECT_GE(g, flushed) << "a flushed generation was lost";
        EXPECT_GT(g, lastSeen) << "every child writes at least one generation past what it found";
        lastSeen = g;
        store.Close();

        // The backup must be whole too, and not newer.
        fs::path check = dir / "check";
        fs::create_directory(check);
        fs::copy_file(dir / "store.dat.bak", check / "store.dat",
                      fs::copy_options::overwrite_existing);
        KeyValueStore older;
        ASSERT_EQ(older.Open(check), KeyValueStore::OpenStatus::Loaded);
        int backupGeneration = GenerationOf(older);
        EXPECT_GT(backupGeneration, 0);
        // Equal when the kill came between the two renames: the backup already holds what the
        // file still holds.
        EXPECT_LE(backupGeneration, g);
        older.Close();
        fs::remove_all(check);

        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "store.dat" || name == "store.dat.bak") << "left behind: " << name;
        }
        if (HasFailure()) break;
    }
}

}  // namespace
