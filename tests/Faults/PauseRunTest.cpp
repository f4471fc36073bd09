// The pause, the settings and the privacy choices played through the real program by script:
// what the trace and the snapshots show, and what the next run finds in the data folder.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

class PauseRun : public FaultRun {};

// Level 1 (a countdown) paused by its button and by the window losing focus: the clock stands
// still under the panel, and focus coming back finds the panel, not the level running.
TEST_F(PauseRun, ThePauseAndAFocusLossStandTheClockStillUntilThePlayerResumes) {
    WriteFile(data / "store.dat", StoreFormat::Encode({{"Level", int32_t{1}}}));
    const std::vector<json> lines = PlayScript(R"({"t":1.5,"tap":{"x":540,"y":960}}
{"t":3.0,"click":"PauseController.pauseButton"}
{"t":3.1,"snapshot":true}
{"t":8.0,"snapshot":true}
{"t":8.5,"click":"PauseController.resumeButton"}
{"t":10.5,"focus":false}
{"t":10.6,"snapshot":true}
{"t":12.0,"focus":true}
{"t":15.0,"snapshot":true}
{"t":15.5,"quit":true}
)");
    const json *paused = SnapshotAt(lines, 3.1), *later = SnapshotAt(lines, 8.0),
               *away = SnapshotAt(lines, 10.6), *back = SnapshotAt(lines, 15.0);
    ASSERT_TRUE(paused && later && away && back);
    EXPECT_EQ((*paused)["paused"], true);
    EXPECT_EQ((*paused)["ui"]["PauseController"]["scale"], 1.0);
    EXPECT_EQ((*later)["timer"]["text"], (*paused)["timer"]["text"]);
    EXPECT_NEAR((*later)["game_t"].get<double>(), (*paused)["game_t"].get<double>(), 1e-6);
    // Paused from 3.0 s to the resume at 8.5 s, playing to the focus loss at 10.5 s, paused
    // again since: the game has run 3 + 2 seconds.
    EXPECT_EQ((*away)["paused"], true);
    EXPECT_NEAR((*away)["game_t"].get<double>(), 5.0, 0.02);
    EXPECT_EQ((*back)["paused"], true);
    EXPECT_EQ((*back)["ui"]["PauseController"]["scale"], 1.0);
    EXPECT_EQ((*back)["timer"]["text"], (*away)["timer"]["text"]);
    EXPECT_EQ((*back)["ui"]["PauseController.pauseButton"]["interactable"], false);
}

// The timer switched off in the settings: stored at once, the level in play loses its
// countdown, and the next run plays without one from its first level on.
TEST_F(PauseRun, TheTimerSwitchIsStoredAtOnceAndTheNextRunPlaysWithoutACountdown) {
    WriteFile(data / "store.dat", StoreFormat::Encode({{"Level", int32_t{1}}}));
    std::vector<json> lines = PlayScript(R"({"t":1.5,"tap":{"x":540,"y":960}}
{"t":3.0,"snapshot":true}
{"t":3.1,"click":"SettingsController.settingsButton"}
{"t":3.2,"click":"SettingsController.timerButton"}
{"t":3.3,"snapshot":true}
{"t":3.5,"quit":true}
)");
    const json *before = SnapshotAt(lines, 3.0), *off = SnapshotAt(lines, 3.3);
    ASSERT_TRUE(before && off);
    EXPECT_EQ((*before)["timer"]["countdown"], true);
    EXPECT_EQ((*before)["timer"]["shown"], true);
    EXPECT_EQ((*off)["timer"]["countdown"], false);
    EXPECT_EQ((*off)["timer"]["shown"], false);
    EXPECT_EQ((*off)["store"]["TimerStatus"], 0);
    EXPECT_EQ((*off)["ui"]["SettingsController.timerButton"]["interactable"], true);
    const auto written = std::find_if(lines.begin(), lines.end(), [](const json& l) {
        return l["kind"] == "store" && l["key"] == "TimerStatus";
    });
    ASSERT_NE(written, lines.end());
    EXPECT_NEAR((*written)["t"].get<double>(), 3.2, 0.02) << "stored in the frame of the press";

    lines = PlayScript(R"({"t":1.5,"tap":{"x":540,"y":960}}
{"t":4.0,"snapshot":true}
{"t":4.5,"quit":true}
)");
    const json* next = SnapshotAt(lines, 4.0);
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)["timer"]["countdown"], false);
    EXPECT_EQ((*next)["timer"]["shown"], false);
}

// With the timer off the built-in player asks the game, not the level's number, whether a
// countdown runs: it never idles for a time-up that can't come, and a level it can't plan, which
// no countdown can end, stops the run rather than waiting on it.
TEST_F(PauseRun, WithTheTimerOffTheBuiltInPlayerNeverWaitsOnACountdown) {
    WriteFile(data / "store.dat",
              StoreFormat::Encode({{"Level", int32_t{1}}, {"TimerStatus", int32_t{0}}}));
    const fs::path trace = dir / "trace.jsonl";
    Result r = Run({"--data-dir", data.string(), "--autoplay", "30", "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("autoplay: 30 of 30 levels played: 30 won, 0 failed;"), std::string::npos)
        << r.out;
    for (const json& l : ReadTrace(trace))
        EXPECT_FALSE(l["kind"] == "event" && l["event"] == "OnLevelDurationEnded") << l.dump();

    r = Run({"--data-dir", data.string(), "--autoplay", "1", "--plan-seconds", "1e-9"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("it has no countdown to leave it by, so the run stops"), std::string::npos)
        << r.err;
}

// "Privacy choices" shows the consent form again although it was answered: the new answer
// is kept, and every ad request from then on, in this run and the next, carries it.
TEST_F(PauseRun, ThePrivacyChoicesAskAgainAndTheNewAnswerGoesWithEveryLaterRequest) {
    std::vector<json> lines = PlayScript(R"({"t":1.5,"tap":{"x":540,"y":960}}
{"t":3.0,"consent":"decline"}
{"t":3.1,"click":"SettingsController.settingsButton"}
{"t":3.2,"click":"SettingsController.privacyButton"}
{"t":5.0,"click":"SettingsController.closeButton"}
{"t":5.1,"click":"PauseController.restartButton"}
{"t":7.0,"quit":true}
)");
    std::vector<std::string> consent;
    double answered = -1;
    for (const json& l : lines)
        if (l["kind"] == "consent" && l["what"] != "status") {
            consent.push_back(l["what"].get<std::string>() +
                              (l.contains("answer") ? ":" + l["answer"].get<std::string>() : ""));
            if (l.contains("answer")) answered = l["t"].get<double>();
        }
    EXPECT_EQ(consent, (std::vector<std::string>{"request", "form_shown", "answer:accept",
                                                 "form_shown", "answer:decline"}));
    int before = 0, after = 0;
    for (const json& l : lines) {
        if (l["kind"] != "ad" || l["what"] != "load") continue;
        const bool late = l["t"].get<double>() > answered;
        EXPECT_EQ(l["personalized"], !late && l["t"].get<double>() > 1.3) << l.dump();
        (late ? after : before) += 1;
    }
    EXPECT_GT(before, 0);
    EXPECT_GE(after, 3) << "the restarted level loads a banner, an interstitial, a rewarded ad";

    lines = PlayScript(R"({"t":1.5,"tap":{"x":540,"y":960}}
{"t":3.0,"quit":true}
)");
    int loads = 0;
    for (const json& l : lines)
        if (l["kind"] == "ad" && l["what"] == "load") {
            ++loads;
            EXPECT_EQ(l["personalized"], false) << l.dump();
        }
    EXPECT_GT(loads, 0);
}

// Quit, in the settings of a desktop build, ends the run as closing the window does: the quit
// hooks run and what was stored is on disk. A phone build offers no quit.
TEST_F(PauseRun, QuitEndsTheRunWhereTheBuildCanQuitAndIsNotOfferedOnAPhone) {
    std::vector<json> lines = PlayScript(R"({"t":1.5,"tap":{"x":540,"y":960}}
{"t":3.0,"click":"SettingsController.settingsButton"}
{"t":3.1,"click":"SettingsController.soundButton"}
{"t":3.2,"click":"SettingsController.quitButton"}
{"t":9.0,"snapshot":true}
)");
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.back()["t"].get<double>(), 3.3);
    const auto stored = DecodeStore(data / "store.dat");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at("SoundEffectsStatus"), StoreValue{int32_t{0}});

    lines = PlayScript(R"({"t":0,"platform":"ios"}
{"t":1.5,"tap":{"x":540,"y":960}}
{"t":3.0,"click":"SettingsController.settingsButton"}
{"t":3.1,"snapshot":true}
{"t":3.2,"quit":true}
)");
    const json* ios = SnapshotAt(lines, 3.1);
    ASSERT_TRUE(ios);
    EXPECT_EQ((*ios)["ui"]["SettingsController"]["scale"], 1.0);
    EXPECT_EQ((*ios)["ui"]["SettingsController.quitButton"]["active"], false);
}

// The built-in player never pauses, but a level the window's focus loss paused is one it
// resumes, and the session goes on to its end.
TEST_F(PauseRun, TheBuiltInPlayerResumesALevelAFocusLossPaused) {
    std::string script;
    // Away and back every second: each loss is one the game hears.
    for (int s = 1; s <= 20; ++s)
        script += fmt::format(
            "{{\"t\":{0},\"focus\":false}}\n{{\"t\":{0}.04,\"snapshot\":true}}\n"
            "{{\"t\":{0}.5,\"focus\":true}}\n",
            s);
    const fs::path trace = dir / "trace.jsonl";
    const Result r = Run({"--data-dir", data.string(), "--autoplay", "2", "--script",
                          WriteScript(script).string(), "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    int paused = 0, ended = 0;
    for (const json& l : ReadTrace(trace)) {
        if (l["kind"] == "snapshot") paused += l["paused"].get<bool>();
        if (l["kind"] == "autoplay") ++ended;
    }
    EXPECT_GT(paused, 0) << "no focus loss met a level under way";
    EXPECT_EQ(ended, 2);
}

}  // namespace
}  // namespace faults
