// The built-in player through the whole main list of the bundled pack (with room for the
// levels it fails and plays again): the run ends cleanly, every main level is played, and
// the stored level and money are exactly what the trace's events add up to.
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Platform/Store/KeyValueStore.h"
#include "tests/Runner/RunnerProgram.h"

namespace {
// The bundled pack's main levels, by name.
std::vector<std::string> MainLevelNames() {
    std::ifstream in(std::filesystem::path(THREADLOCK_SOURCE_DIR) / "Assets" / "Levels" /
                     "pack.json");
    std::vector<std::string> names;
    for (const auto& file :
         nlohmann::json::parse(in, nullptr, false).value("levelDatas", nlohmann::json::array()))
        names.push_back(std::filesystem::path(file.get<std::string>()).stem().string());
    return names;
}
}  // namespace

class RunnerSoak : public RunnerProgramTest {};

TEST_F(RunnerSoak, AutoplayOfTheWholeMainListEndsCleanlyAndTheStoreMatchesTheTrace) {
    const std::vector<std::string> mainLevels = MainLevelNames();
    ASSERT_FALSE(mainLevels.empty());
    const int Levels = static_cast<int>(mainLevels.size() * 6 / 5);
    const auto data = dir / "data";
    const auto trace = dir / "trace.jsonl";
    const Result r = Run({"--data-dir", data.string(), "--trace", trace.string(), "--seed", "7",
                          "--autoplay", std::to_string(Levels)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(fmt::format("autoplay: {0} of {0} levels played", Levels)),
              std::string::npos)
        << r.out;

    int levelsAdvanced = 0, ended = 0;
    int64_t money = 0;
    std::map<std::string, int> flows;
    std::set<std::string> played;
    std::vector<std::string> playerErrors, unplannable;
    for (const auto& l : TraceLines(trace)) {
        if (l["kind"] == "autoplay") {
            ++ended;
            played.insert(l["level"].get<std::string>());
        }
        if (l["kind"] == "log" && l["level"] == "error" &&
            l["text"].get<std::string>().rfind("Autoplay:", 0) == 0)
            playerErrors.push_back(l["text"]);
        // Every board the game shows can still be won (an undo that broke a completed screw
        // once made some unwinnable).
        if (l["kind"] == "log" &&
            l["text"].get<std::string>().rfind("Autoplay: no win found", 0) == 0)
            unplannable.push_back(l["text"]);
        if (l["kind"] != "event") continue;
        const std::string event = l["event"];
        ++flows[event];
        // The flows that add one to the stored level.
        if (event == "OnNextLevelButtonClicked" || event == "OnRewardedNextLevelButtonClicked" ||
            event == "OnRewardedRestartLevelButtonClicked")
            ++levelsAdvanced;
        if (event == "OnMoneyAdded") money += l["payload"].get<int64_t>();
    }
    EXPECT_EQ(ended, Levels);
    for (const std::string& name : mainLevels)
        EXPECT_TRUE(played.count(name)) << name << " was never played";
    EXPECT_TRUE(playerErrors.empty()) << playerErrors.front();
    EXPECT_TRUE(unplannable.empty())
        << unplannable.size() << " times, first: " << unplannable.front();
    // Sums a float holds exactly, so the stored balance must equal them to the unit.
    ASSERT_LT(money, int64_t{1} << 24);

    KeyValueStore store;
    ASSERT_EQ(store.Open(data), KeyValueStore::OpenStatus::Loaded);
    EXPECT_EQ(store.GetInt("Level", -1), levelsAdvanced);
    EXPECT_EQ(store.GetFloat("Money", -1.0f), static_cast<float>(money));
    store.Close();

    // The player went down every path of the session at least once.
    for (const char* event : {"OnNextLevelButtonClicked", "OnRewardedNextLevelButtonClicked",
                              "OnRestartLevelButtonClicked", "OnRewardedRestartLevelButtonClicked",
                              "OnLevelDurationIncreased", "OnLevelFailed", "OnRollbackPowerUp",
                              "OnRestartLevelPowerUp", "OnHintPowerUp", "OnNoMovesLeft"})
        EXPECT_GT(flows[event], 0) << event;
}

// A level no one can win, on the first level of a career (no countdown to end it): the player
// keeps restarting it, and its watchdog stops the run with a message instead of hanging.
TEST_F(RunnerSoak, AutoplayThatCannotEndALevelStopsWithAFailure) {
    const auto pack = dir / "pack";
    std::filesystem::create_directories(pack);
    const char* level = R"({"screwControllerData":{"allScrewDataList":[
        {"screwPosition":[-0.5,0,0],"nutLevelList":[0,1,0,1],"maxCapacity":4,"id":0},
        {"screwPosition":[0.5,0,0],"nutLevelList":[1,0,1,0],"maxCapacity":4,"id":1}],
        "emptyScrewCount":0},"levelDuration":30})";
    std::ofstream(pack / "Stuck.json") << level;
    std::ofstream(pack / "pack.json")
        << R"({"levelDatas":["Stuck.json"],"secondaryLevelDatas":["Stuck.json"]})";

    const Result r =
        Run({"--data-dir", (dir / "data").string(), "--levels", pack.string(), "--autoplay", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.err.find("--autoplay: Autoplay: no level has ended for 600 s of run time (level 1 of 1"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("autoplay: 0 of 1 levels played"), std::string::npos) << r.out;
}
