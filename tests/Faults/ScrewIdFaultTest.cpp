// Screw ids are any 32-bit integers: a level whose ids are negative or at the ends of the range
// is played by a script that taps them and by the built-in player, as any other level.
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
            text = std::regex_replace(text, std::regex(std::string("\"id\":\\s*") + from + "\\b"), "\"id\":" + to);
        EXPECT_NE(text.find("\"id\":" + c), std::string::npos) << "the shipped Level_000 has changed";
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
    const Result scripted = Run({"--data-dir", (dir / "a").string(), "--levels", pack.string(), "--script",
                                 WriteScript(script).string(), "--trace", trace.string()});
    ASSERT_EQ(scripted.status, 0) << scripted.err;
    const std::vector<json> lines = ReadTrace(trace);
    EXPECT_EQ(CountEvents(lines, "OnLevelCompleted"), 1) << scripted.err;
    EXPECT_TRUE(ErrorLines(lines).empty()) << ErrorLines(lines).front();

    const Result played = Run({"--data-dir", (dir / "b").string(), "--levels", pack.string(), "--autoplay", "1"});
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.out.find("autoplay: 1 of 1 levels played: 1 won"), std::string::npos) << played.out;
}

}  // namespace
}  // namespace faults
