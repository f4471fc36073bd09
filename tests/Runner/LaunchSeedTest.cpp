// The window game draws its random numbers from a fresh seed each launch unless --seed is
// given, and logs the seed it used so that the launch can be replayed (headless runs keep
// their fixed default: see ReplayTest). The launches run on SDL's offscreen video driver.
#include <regex>

#include "tests/Runner/RunnerProgram.h"

namespace {
class LaunchSeed : public RunnerProgramTest {
protected:
    // One short window launch; the seed its log names, or nothing.
    std::optional<std::string> LoggedSeed(const std::vector<std::string>& extra) {
        std::string cmd =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
            Quote(THREADLOCK_PROGRAM) + " --seconds 0.2 --data-dir " +
            Quote((dir / "data").string());
        for (const auto& a : extra) cmd += " " + Quote(a);
        const auto out = dir / "window.txt";
        cmd += " >" + Quote(out.string()) + " 2>&1 </dev/null";
        const int raw = std::system(cmd.c_str());
        last = ReadFile(out);
        if (last.find("Window: ") == std::string::npos) return std::nullopt;  // no window here
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << last;
        std::smatch m;
        if (!std::regex_search(last, m, std::regex("Random seed: ([0-9]+)\n")))
            return std::string();
        return m[1].str();
    }
    std::string last;
};
}  // namespace

TEST_F(LaunchSeed, EachWindowLaunchLogsAFreshSeedAndAGivenOneIsKept) {
    const auto first = LoggedSeed({});
    if (!first) GTEST_SKIP() << "no window on SDL's offscreen driver here: " << last;
    ASSERT_FALSE(first->empty()) << last;
    const auto second = LoggedSeed({});
    ASSERT_TRUE(second && !second->empty()) << last;
    EXPECT_NE(*first, *second);
    // Replaying a launch: its logged seed given back.
    EXPECT_EQ(LoggedSeed({"--seed", *first}), *first);
}
