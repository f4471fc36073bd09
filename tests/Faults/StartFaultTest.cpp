// A start the system can't give what it needs: no thread to be had, no folder to keep progress
// in. The program says so and stops cleanly, and nothing stored is lost.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

// A stack limit of a terabyte makes every new thread ask for more memory than the machine
// has, so none can start (as when a process has run out of them).
TEST_F(FaultRun, WithNoThreadToBeHadTheProgramSaysSoAndStops) {
    const std::string stored = StoreFormat::Encode({{"Level", int32_t{3}}, {"Money", 50.0f}});
    WriteFile(data / "store.dat", stored);
    Launch launch;
    launch.limits = "ulimit -s 1000000000";
    const Result r = Run({"--data-dir", data.string(), "--autoplay", "1"}, launch);
    if (r.status == 0) GTEST_SKIP() << "this machine starts threads even so";
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("threadlock: stopped: can't start a thread for "), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("terminate called"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(data / "store.dat"), stored);
}

// Without a full path in XDG_DATA_HOME or HOME there is no per-user folder: the game refuses
// rather than keep progress in whatever folder it was started from, and writes nothing.
TEST_F(FaultRun, WithNoHomeTheDataFolderIsRefusedNotTakenFromTheCurrentOne) {
    const std::vector<std::vector<std::string>> environments = {
        {},
        {"HOME=", "XDG_DATA_HOME="},
        {"HOME=relative/home", "XDG_DATA_HOME=relative/data"},
    };
    const fs::path start = dir / "start";
    fs::create_directories(start);
    for (const auto& extra : environments) {
        Launch launch;
        launch.env = extra;
        launch.env->push_back("PATH=/usr/bin:/bin");
        launch.cwd = start;
        const Result r = Run({"--autoplay", "1"}, launch);
        SCOPED_TRACE(extra.empty() ? "no HOME, no XDG_DATA_HOME" : extra[0]);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("threadlock: no folder to keep progress in: neither XDG_DATA_HOME "
                             "nor HOME is set to a full path; give one with --data-dir"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(fs::is_empty(start));
    }
}

}  // namespace
}  // namespace faults
