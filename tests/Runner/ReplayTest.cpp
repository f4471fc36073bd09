// A script that plays the first level of the bundled pack (three screws: green over purple,
// greens over purple, one spare) to its win and on to the next level, run through the real
// program: what the trace shows, and that a seed replays it exactly.
#include <regex>

#include "Platform/Store/StoreFormat.h"
#include "tests/Runner/RunnerProgram.h"

namespace {
using json = nlohmann::ordered_json;

// Green from 0 to the spare, the three greens of 1 onto it (2 completes), purple from 1 onto 0
// (0 completes: the win); then the win screen's plain reward.
constexpr const char* WinScript =
    R"({"t":0,"ads":{"rewarded":"watch","interstitial":"close","load_seconds":0.5,"watch_seconds":5}}
{"t":0,"consent":"accept"}
{"t":1.5,"tap":{"x":540,"y":960}}
{"t":2.0,"tap":{"screw":0}}
{"t":2.1,"snapshot":true}
{"t":2.2,"tap":{"screw":2}}
{"t":3.0,"tap":{"screw":1}}
{"t":3.2,"tap":{"screw":2}}
{"t":4.5,"tap":{"screw":1}}
{"t":4.7,"tap":{"screw":0}}
{"t":6.0,"snapshot":true}
{"t":10.5,"click":"LevelCompletedScreen.standardButton"}
{"t":14,"snapshot":true}
{"t":14.5,"quit":true}
)";

class RunnerReplay : public RunnerProgramTest {
protected:
    // The trace of a run of this script on a fresh data folder, with these arguments besides.
    std::vector<nlohmann::ordered_json> Replay(const std::string& name, const std::string& text,
                                               const std::vector<std::string>& extra = {}) {
        const auto script = WriteScript(name, text);
        const auto trace = dir / (name + ".trace");
        std::vector<std::string> args = {"--data-dir", (dir / name).string() + ".data",
                                         "--script",   script.string(),
                                         "--trace",    trace.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const Result r = Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return TraceLines(trace);
    }

    std::string PlayWin(const std::string& name, int seed) {
        const auto script = WriteScript("win.jsonl", WinScript);
        const auto trace = dir / (name + ".jsonl");
        Result r = Run({"--data-dir", (dir / name).string(), "--script", script.string(), "--trace",
                        trace.string(), "--seed", std::to_string(seed)});
        EXPECT_EQ(r.status, 0) << r.err;
        return ReadFile(trace);
    }
};

std::vector<json> Parse(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

bool IsEvent(const json& l, const char* event) {
    return l["kind"] == "event" && l["event"] == event;
}

// A trace split into what the seed draws (the reward, the coins' landings and what they add,
// the simulated network's response ids) and everything else, which no seed may change.
struct Split {
    std::vector<std::string> fixed, drawn;
};
Split SplitByDraws(const std::vector<json>& lines) {
    static const std::regex responseId("Response ID: sim-[0-9a-f]+");
    Split s;
    bool coinsFlying = false;
    for (json l : lines) {
        if (IsEvent(l, "OnLevelCompleted") || IsEvent(l, "OnMoneyAdded")) {
            coinsFlying = coinsFlying || IsEvent(l, "OnMoneyAdded");
            s.drawn.push_back(l.dump());
            l.erase("payload");
        } else if ((l["kind"] == "store" && l["key"] == "Money") ||
                   (coinsFlying && l["kind"] == "haptic")) {
            s.drawn.push_back(l.dump());  // each coin lands after a flight of random length
            continue;
        } else if (l["kind"] == "scene") {
            coinsFlying = false;
        } else if (l["kind"] == "log") {
            l["text"] =
                std::regex_replace(l["text"].get<std::string>(), responseId, "Response ID: sim-*");
        } else if (l["kind"] == "snapshot") {
            s.drawn.push_back(l["store"]["Money"].dump() + l["texts"].dump());
            l["store"].erase("Money");
            l["shop"].erase("balance");
            l["texts"].erase("moneyTxt");
            l["texts"].erase("rewardText");
        }
        s.fixed.push_back(l.dump());
    }
    return s;
}

const json* Find(const std::vector<json>& lines, const std::function<bool(const json&)>& what) {
    for (const json& l : lines)
        if (what(l)) return &l;
    return nullptr;
}
}  // namespace

TEST_F(RunnerReplay, ScriptPlaysTheFirstLevelToItsWinAndOn) {
    const std::vector<json> lines = Parse(PlayWin("run", 1));
    ASSERT_FALSE(lines.empty());

    // A line acts in the first frame whose game time is at least its t: 2.0 s is frame 120,
    // and the press is handled in that frame (the tap's haptic).
    const json* press =
        Find(lines, [](const json& l) { return l["kind"] == "haptic" && l["frame"] == 120; });
    ASSERT_NE(press, nullptr);
    EXPECT_EQ((*press)["preset"], "SoftImpact");

    std::vector<json> snapshots;
    for (const json& l : lines)
        if (l["kind"] == "snapshot") snapshots.push_back(l);
    ASSERT_EQ(snapshots.size(), 3u);
    const json& lifted = snapshots[0];
    EXPECT_EQ(lifted["frame"], 126);
    EXPECT_EQ(lifted["level"], "Level_000");
    EXPECT_EQ(lifted["spare"], 1);
    EXPECT_EQ(lifted["selected"], 0);
    EXPECT_EQ(
        lifted["board"][0],
        json::parse(
            R"({"id":0,"nuts":[2,2,2,5],"capacity":4,"completed":false,"locked":false,"marked":false})"));
    EXPECT_EQ(lifted["ui"]["TapToStartScreenController"]["active"], false);
    EXPECT_EQ(lifted["ui"]["PowerUpController"],
              json::parse(R"({"active":true,"scale":1.0,"alpha":1.0})"));
    EXPECT_EQ(lifted["ui"]["LevelCompletedScreen"]["scale"], 0.0);  // uniform: one number
    EXPECT_TRUE(lifted["ui"]["RollbackPowerUp.rollbackButton"]["interactable"].get<bool>());
    EXPECT_EQ(lifted["timer"]["shown"], false);  // no countdown on level 0
    EXPECT_EQ(lifted["store"], json::parse(R"({"Level":0,"Money":0.0,"HapticStatus":1,
                                               "SoundEffectsStatus":1,"TimerStatus":1})"));
    EXPECT_EQ(lifted["paused"], false);

    const json& won = snapshots[1];
    EXPECT_EQ(won["board"][0]["nuts"], json::parse("[2,2,2,2]"));
    EXPECT_EQ(won["board"][0]["completed"], true);
    EXPECT_EQ(won["board"][2]["completed"], true);
    EXPECT_EQ(won["board"][1]["nuts"], json::array());

    const json* completed =
        Find(lines, [](const json& l) { return IsEvent(l, "OnLevelCompleted"); });
    const json* money = Find(lines, [](const json& l) { return IsEvent(l, "OnMoneyAdded"); });
    ASSERT_TRUE(completed && money);
    EXPECT_EQ((*money)["payload"], (*completed)["payload"]);  // the plain reward
    EXPECT_NE(Find(lines, [](const json& l) { return IsEvent(l, "OnNextLevelButtonClicked"); }),
              nullptr);
    EXPECT_NE(Find(lines,
                   [](const json& l) {
                       return l["kind"] == "store" && l["key"] == "Level" && l["value"] == 1;
                   }),
              nullptr);

    // The next level is up, and the reward has landed in the store.
    const json& next = snapshots[2];
    EXPECT_EQ(next["level"], "Level_001");
    EXPECT_EQ(next["store"]["Level"], 1);
    EXPECT_EQ(next["store"]["Money"].get<double>(), (*money)["payload"].get<double>());
}

TEST_F(RunnerReplay, SameSeedGivesTheSameTraceAndAnotherSeedChangesOnlyTheDraws) {
    const std::string first = PlayWin("a", 1);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(PlayWin("b", 1), first);

    const std::vector<json> oneLines = Parse(first), otherLines = Parse(PlayWin("c", 4));
    const Split one = SplitByDraws(oneLines), other = SplitByDraws(otherLines);
    EXPECT_EQ(other.fixed, one.fixed);
    EXPECT_EQ(other.drawn.size(), one.drawn.size());
    // The reward itself is drawn.
    auto reward = [](const std::vector<json>& lines) {
        const json* l = Find(lines, [](const json& x) { return IsEvent(x, "OnLevelCompleted"); });
        return l ? (*l)["payload"] : json();
    };
    EXPECT_NE(reward(otherLines), reward(oneLines));
}

// The undo is chosen at its tap and carried out when its advertisement closes. Here the move
// it chose would fill screw 2 with green, but the advertisement comes up while the nuts are
// still flying: the game is paused beneath it, so nothing completes under the advertisement,
// and the undo takes the move back whole, leaving every nut in one stack.
TEST_F(RunnerReplay, UndoPressedWhileItsMoveIsInFlightTakesItBackWhole) {
    const auto script = WriteScript(
        "undo.jsonl", R"({"t":0,"ads":{"rewarded":"watch","load_seconds":0.1,"watch_seconds":5}}
{"t":1.5,"tap":{"x":540,"y":960}}
{"t":2.0,"tap":{"screw":0}}
{"t":2.2,"tap":{"screw":2}}
{"t":3.0,"tap":{"screw":1}}
{"t":3.2,"tap":{"screw":2}}
{"t":3.3,"click":"RollbackPowerUp.rollbackButton"}
{"t":9.5,"snapshot":true}
{"t":10.0,"tap":{"screw":2}}
{"t":10.2,"tap":{"screw":1}}
{"t":12.0,"quit":true}
)");
    const auto trace = dir / "undo.jsonl.trace";
    const Result r = Run({"--data-dir", (dir / "data").string(), "--script", script.string(),
                          "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> lines = TraceLines(trace);
    const json* undo = Find(lines, [](const json& l) { return IsEvent(l, "OnRollbackPowerUp"); });
    ASSERT_TRUE(undo);
    EXPECT_EQ((*undo)["payload"], json::parse(R"({"from":1,"to":2,"nuts":3})"));
    // Closed after 5 s of run time; the game's clock stood at the press.
    EXPECT_NEAR((*undo)["t"].get<double>(), 8.3, 1e-6);
    EXPECT_NEAR((*undo)["game_t"].get<double>(), 3.3, 1e-6);
    EXPECT_EQ(Find(lines, [](const json& l) { return IsEvent(l, "OnScrewCompleted"); }), nullptr);

    const json* snapshot = Find(lines, [](const json& l) { return l["kind"] == "snapshot"; });
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ((*snapshot)["board"][0]["nuts"], json::parse("[2,2,2]"));
    EXPECT_EQ((*snapshot)["board"][1]["nuts"], json::parse("[2,5,5,5]"));
    EXPECT_EQ((*snapshot)["board"][2]["nuts"], json::parse("[5]"));
}

// The hint through a script: its trace line names the move, and a snapshot shows the nut it
// lifted and the screw it marked, which the next tap plays onto.
TEST_F(RunnerReplay, AHintShowsItsMoveInTheTraceAndTheSnapshot) {
    const std::vector<json> lines = Replay(
        "hint.jsonl", R"({"t":0,"ads":{"rewarded":"watch","load_seconds":0.1,"watch_seconds":2}}
{"t":1.5,"tap":{"x":540,"y":960}}
{"t":2.0,"click":"HintPowerUp.hintButton"}
{"t":5.0,"snapshot":true}
{"t":12.0,"quit":true}
)");
    const json* hint = Find(lines, [](const json& l) { return IsEvent(l, "OnHintPowerUp"); });
    ASSERT_TRUE(hint);
    const int from = (*hint)["payload"]["from"], to = (*hint)["payload"]["to"];
    const json* snapshot = Find(lines, [](const json& l) { return l["kind"] == "snapshot"; });
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ((*snapshot)["selected"], from);
    for (const json& screw : (*snapshot)["board"])
        EXPECT_EQ(screw["marked"], screw["id"] == to) << screw.dump();
    const json* analytics =
        Find(lines, [](const json& l) { return l["kind"] == "analytics" && l["type"] == "ad"; });
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ((*analytics)["network"], "hint_powerup");
}

// The daily puzzle as scripts see it: its buttons by name, its events in the trace, its state
// in the snapshot, and the date from --today (a fixed Monday without it) or a script's line.
TEST_F(RunnerReplay, ScriptsOpenAndPlayTheDailyPuzzleOnTheDateTheySet) {
    constexpr const char* Script = R"({"t":0,"consent":"accept"}
{"t":1.5,"click":"DailyCalendarController.dailyButton"}
{"t":2.0,"snapshot":true}
{"t":2.5,"today":"2027-01-10"}
{"t":2.6,"snapshot":true}
{"t":3.0,"click":"DailyCalendarController.playButton"}
{"t":5.0,"snapshot":true}
{"t":5.1,"quit":true}
)";
    auto snapshotsOf = [](const std::vector<json>& lines) {
        std::vector<json> snapshots;
        for (const json& l : lines)
            if (l["kind"] == "snapshot") snapshots.push_back(l);
        return snapshots;
    };

    const std::vector<json> lines = Replay("daily.jsonl", Script);
    const std::vector<json> snapshots = snapshotsOf(lines);
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_EQ(snapshots[0]["daily"].dump(),
              R"({"today":"2027-01-04","playing":null,"solved":[],"streak":0,"paid":false})");
    EXPECT_EQ(snapshots[0]["ui"]["DailyCalendarController"]["scale"], 1.0);
    EXPECT_EQ(snapshots[0]["ui"]["DailyCalendarController.playButton"]["interactable"], true);
    EXPECT_EQ(snapshots[1]["daily"]["today"], "2027-01-10");
    EXPECT_EQ(snapshots[2]["daily"]["playing"], "2027-01-10");
    EXPECT_EQ(snapshots[2]["level"], "Daily_2027-01-10");
    EXPECT_EQ(snapshots[2]["store"]["Level"], 0);
    // What the daily puzzle raised and reported, with the level records chosen, in order.
    std::vector<std::string> seen;
    for (const json& l : lines) {
        const bool daily = l["kind"] == "event" && l["channel"] == "DailyEventSo";
        const bool progression = l["kind"] == "analytics" && l["type"] == "progression";
        if (daily || IsEvent(l, "OnLevelDataSelected"))
            seen.push_back(l["event"].get<std::string>() + " " +
                           (l.contains("payload") ? l["payload"].dump() : ""));
        if (progression)
            seen.push_back(l["status"].get<std::string>() + " " + l["p1"].get<std::string>() + " " +
                           l["p2"].get<std::string>());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"OnLevelDataSelected \"Level_000\"",
                                              "OnCalendarOpened ", "OnDailyPuzzleStarted 20270110",
                                              "OnLevelDataSelected \"Daily_2027-01-10\"",
                                              "start Daily 2027-01-10"}));

    const std::vector<json> given =
        snapshotsOf(Replay("given.jsonl", Script, {"--today", "2030-06-15"}));
    ASSERT_EQ(given.size(), 3u);
    EXPECT_EQ(given[0]["daily"]["today"], "2030-06-15");
}

// The extra screw through a script, by its name: its event, its own analytics placement, and
// a snapshot with one more screw on the board, empty and of the level's capacity, and the
// button drawn unusable for the rest of the level.
TEST_F(RunnerReplay, TheExtraScrewShowsInTheTraceAndTheSnapshot) {
    const std::vector<json> lines = Replay(
        "screw.jsonl", R"({"t":0,"ads":{"rewarded":"watch","load_seconds":0.1,"watch_seconds":2}}
{"t":1.5,"tap":{"x":540,"y":960}}
{"t":3.0,"click":"AddScrewPowerUp.addScrewButton"}
{"t":7.0,"snapshot":true}
{"t":7.5,"quit":true}
)");
    ASSERT_TRUE(Find(lines, [](const json& l) { return IsEvent(l, "OnAddScrewPowerUp"); }));
    const json* analytics =
        Find(lines, [](const json& l) { return l["kind"] == "analytics" && l["type"] == "ad"; });
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ((*analytics)["network"], "screw_powerup");
    EXPECT_EQ((*analytics)["placement"], "PowerUp");
    const json* snapshot = Find(lines, [](const json& l) { return l["kind"] == "snapshot"; });
    ASSERT_NE(snapshot, nullptr);
    const json& board = (*snapshot)["board"];
    ASSERT_EQ(board.size(), 4u);  // level 0's three, and the new one
    EXPECT_EQ(board[3]["nuts"], json::array());
    EXPECT_EQ(board[3]["capacity"], 4);
    EXPECT_EQ((*snapshot)["ui"]["AddScrewPowerUp.addScrewButton"]["interactable"], false);
}

// The first level's hand in the snapshot: the screw it points at, once the level is under
// way; and no tip there (the first level's ideas are its own).
TEST_F(RunnerReplay, TheFirstLevelsHandShowsInTheSnapshot) {
    std::vector<json> snapshots;
    for (const json& l : Replay("hand.jsonl", R"({"t":1.5,"tap":{"x":540,"y":960}}
{"t":1.6,"snapshot":true}
{"t":3.5,"snapshot":true}
{"t":3.6,"quit":true}
)"))
        if (l["kind"] == "snapshot") snapshots.push_back(l);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0]["hand"], nullptr);  // the nuts still appearing
    const json& later = snapshots[1];
    ASSERT_TRUE(later["hand"].is_number()) << later.dump();
    bool onBoard = false;
    for (const json& screw : later["board"]) onBoard = onBoard || screw["id"] == later["hand"];
    EXPECT_TRUE(onBoard);
    EXPECT_EQ(later["ui"]["TutorialHandController"]["alpha"], 1.0);
    EXPECT_EQ(later["ui"]["LevelTipController"]["alpha"], 0.0);
    EXPECT_EQ(later["texts"]["tipTxt"], "");
}

// The shop through a script, by its buttons' names: a purchase is its store lines, its events,
// the design event and the spend, and the snapshot shows what is owned and chosen; a button out
// of reach does nothing.
TEST_F(RunnerReplay, AScriptBuysInTheShopAndTheTraceAndSnapshotShowIt) {
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "store.dat", std::ios::binary)
        << StoreFormat::Encode({{"Money", 7000.0f}});
    const auto script =
        WriteScript("shop.jsonl", R"({"t":1.5,"click":"ThemeShopController.openButton"}
{"t":2.0,"click":"ThemeShopController.boardsTabButton"}
{"t":2.2,"click":"ThemeShopController.itemButtons[felt]"}
{"t":2.4,"click":"ThemeShopController.itemButtons[walnut]"}
{"t":3.5,"snapshot":true}
{"t":3.6,"click":"ThemeShopController.closeButton"}
{"t":4.0,"snapshot":true}
{"t":4.1,"quit":true}
)");
    const auto trace = dir / "shop.trace";
    const Result r = Run({"--data-dir", (dir / "data").string(), "--script", script.string(),
                          "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> shop;
    std::vector<json> snapshots;
    for (const json& l : TraceLines(trace)) {
        if (l["kind"] == "snapshot") snapshots.push_back(l);
        if ((l["kind"] == "event" &&
             (l["channel"] == "ShopEventSo" || l["event"] == "OnMoneySpent")) ||
            l["kind"] == "store" || (l["kind"] == "analytics" && l["type"] == "design")) {
            json line = l;
            for (const char* key : {"t", "frame", "game_t"}) line.erase(key);
            shop.push_back(line.dump());
        }
    }
    const std::string walnut = R"({"theme":"walnut","kind":"Board","price":6000})";
    EXPECT_EQ(
        shop,
        (std::vector<std::string>{
            R"({"kind":"event","channel":"ShopEventSo","event":"OnShopOpened"})",
            R"({"kind":"store","key":"Money","value":1000.0})",
            R"({"kind":"store","key":"BoardsOwned","value":2})",
            R"({"kind":"store","key":"Board","value":1})",
            R"({"kind":"event","channel":"ShopEventSo","event":"OnThemeBought","payload":)" +
                walnut + "}",
            R"({"kind":"analytics","type":"design","eventId":"Shop:Purchase:Board:walnut","value":6000.0})",
            R"({"kind":"event","channel":"UIEventSo","event":"OnMoneySpent","payload":6000})",
            R"({"kind":"event","channel":"ShopEventSo","event":"OnThemeChosen","payload":)" +
                walnut + "}",
            R"({"kind":"event","channel":"ShopEventSo","event":"OnShopClosed"})",
        }));
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0]["shop"],
              json::parse(R"({"open":true,"tab":"Board","owned":["classic","slate","walnut"],
                                                     "chosen":{"NutSet":"classic","Board":"walnut"},"balance":1000.0})"));
    EXPECT_EQ(snapshots[0]["ui"]["ThemeShopController.itemButtons[felt]"]["interactable"], false);
    EXPECT_EQ(snapshots[0]["ui"]["ThemeShopController.itemButtons[walnut]"]["active"], false);
    EXPECT_EQ(snapshots[0]["texts"]["moneyTxt"], "1.00K");
    EXPECT_EQ(snapshots[1]["shop"]["open"], false);
    EXPECT_EQ(snapshots[1]["ui"]["ThemeShopController"]["scale"], 0.0);
}
