// The built-in player and the runner on levels out of the ordinary: screw ids that are negative
// or at the ends of their range, and levels it cannot plan within its wall-time budget.
#include <regex>

#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

class ScrewIdFault : public FaultRun {
protected:
    // The shipped pack with Level_000's screws 0, 1, 2 given these ids.
    fs::path PackWithIds(const std::string& a, const std::string& b, const std::string& c) {
        const fs::path pack = CopyShippedPack();
        const fs::path level = pack / "Main" / "Level_000.json";
        std::string text = ReadFile(level);
        for (auto [from, to] : {std::pair{"0", a}, std::pair{"1", b}, std::pair{"2", c}})
            text = std::regex_replace(text, std::regex(std::string("\"id\":\\s*") + from + "\\b"),
                                      "\"id\":" + to);
        EXPECT_NE(text.find("\"id\":" + c), std::string::npos)
            << "the shipped Level_000 has changed";
        WriteFile(level, text);
        return pack;
    }
};

TEST_F(ScrewIdFault, NegativeAndExtremeIdsArePlayedByAScriptAndByTheAutoplayer) {
    const std::string low = "-2147483648", high = "2147483647";
    const fs::path pack = PackWithIds("-1", low, high);
    const fs::path trace = dir / "trace.jsonl";

    // Level 0 won by taps on the ids as the record gives them.
    std::string script = WinLevel0(R"({"rewarded":"watch"})");
    script = std::regex_replace(script, std::regex(R"("screw":0)"), R"("screw":-1)");
    script = std::regex_replace(script, std::regex(R"("screw":1)"), "\"screw\":" + low);
    script = std::regex_replace(script, std::regex(R"("screw":2)"), "\"screw\":" + high);
    script += "{\"t\":8,\"quit\":true}\n";
    const Result scripted =
        Run({"--data-dir", (dir / "a").string(), "--levels", pack.string(), "--script",
             WriteScript(script).string(), "--trace", trace.string()});
    ASSERT_EQ(scripted.status, 0) << scripted.err;
    const std::vector<json> lines = ReadTrace(trace);
    EXPECT_EQ(CountEvents(lines, "OnLevelCompleted"), 1) << scripted.err;
    EXPECT_TRUE(ErrorLines(lines).empty()) << ErrorLines(lines).front();

    const Result played =
        Run({"--data-dir", (dir / "b").string(), "--levels", pack.string(), "--autoplay", "1"});
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.out.find("autoplay: 1 of 1 levels played: 1 won"), std::string::npos)
        << played.out;
}

// A level the player can't plan within its budget (here a budget no search fits in) is
// reported and skipped: left by its countdown and the fail screen, and the run goes on to the
// next level and ends cleanly. The first level of a career, with no countdown, stops the run.
TEST_F(FaultRun, AutoplaySkipsALevelItCannotPlanWithinItsWallTimeBudget) {
    WriteFile(data / "store.dat", StoreFormat::Encode({{"Level", int32_t{1}}}));
    const fs::path trace = dir / "trace.jsonl";
    const Result r = Run({"--data-dir", data.string(), "--autoplay", "3", "--plan-seconds", "1e-9",
                          "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(
        r.err.find(
            "Autoplay: Level_001 can't be planned within 1e-09 s of wall time (4 screws); skipped"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("autoplay: 3 of 3 levels played: 0 won, 0 failed, 3 skipped"),
              std::string::npos)
        << r.out;
    const std::vector<json> lines = ReadTrace(trace);
    std::vector<std::string> results;
    for (const json& l : lines)
        if (l["kind"] == "autoplay")
            results.push_back(l["level"].get<std::string>() + " " + l["result"].get<std::string>());
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results.back().substr(results.back().size() - 7), "skipped");
    // It moved on: a level after Level_001 was shown, and the store says so.
    const std::vector<std::string> shown = LevelsShown(lines);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Level_002"), shown.end());
    std::string why;
    const auto stored = DecodeStore(data / "store.dat", &why);
    ASSERT_TRUE(stored) << why;
    EXPECT_EQ(StoredLevel(*stored), 1 + AddedByEvents(lines).levels);
    EXPECT_GE(StoredLevel(*stored), 2);

    const Result first =
        Run({"--data-dir", (dir / "fresh").string(), "--autoplay", "1", "--plan-seconds", "1e-9"});
    EXPECT_EQ(first.status, 1);
    EXPECT_NE(first.err.find("Level_000 can't be planned within 1e-09 s of wall time (3 screws); "
                             "it has no countdown"),
              std::string::npos)
        << first.err;
}

}  // namespace
}  // namespace faults
