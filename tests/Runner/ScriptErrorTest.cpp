// Bad scripts and arguments stop the run before it starts: exit status 2, a message that names
// the line and the field, and the data folder exactly as it was. Lines that find nothing to act
// on at their moment are error lines of the log, and the run goes on.
#include "tests/Runner/RunnerProgram.h"

namespace {
// One row is one run of the program. A script with no args is passed by path through --script; a
// script with args is fed to standard input, and the args must ask for it; a null script leaves
// the args alone to cause the error.
struct BadCase {
    const char* name;
    const char* script;  // nullptr: the case is in the arguments
    // These are added after --data-dir, and after --script when the script goes by path.
    std::vector<std::string> args;
    const char* message;  // what standard error must hold
};

const BadCase BadCases[] = {
    {"bad JSON",
     "{\"t\":0,\"consent\":\"accept\"}\n{\"t\":1,\"tap\":\n",
     {},
     "script.jsonl:2: not a JSON line"},
    {"not an object", "[1,2]\n", {}, "script.jsonl:1: not a JSON object"},
    {"missing t",
     "{\"t\":0,\"consent\":\"accept\"}\n{\"tap\":{\"screw\":1}}\n",
     {},
     "script.jsonl:2: t: missing"},
    {"t not a number",
     "{\"t\":\"soon\",\"quit\":true}\n",
     {},
     "script.jsonl:1: t: expected a number, found a string"},
    {"negative t", "{\"t\":-1,\"quit\":true}\n", {}, "script.jsonl:1: t: -1 is outside 0..1e+09"},
    {"t going backwards",
     "{\"t\":0,\"consent\":\"accept\"}\n\n{\"t\":2,\"snapshot\":true}\n{\"t\":1.5,\"quit\":true}\n",
     {},
     "script.jsonl:4: t: 1.5 is before the line above (2)"},
    {"unknown action", "{\"t\":1,\"jump\":true}\n", {}, "script.jsonl:1: jump: unknown key"},
    {"no action", "{\"t\":1}\n", {}, "script.jsonl:1: action: missing"},
    {"two actions",
     "{\"t\":1,\"snapshot\":true,\"quit\":true}\n",
     {},
     "script.jsonl:1: snapshot: one action a line, and this line already has quit"},
    {"tap on a screw past 32 bits",
     "{\"t\":1,\"tap\":{\"screw\":2147483648}}\n",
     {},
     "script.jsonl:1: tap.screw: 2147483648 is not a 32-bit integer"},
    {"tap on a screw below 32 bits",
     "{\"t\":1,\"tap\":{\"screw\":-2147483649}}\n",
     {},
     "script.jsonl:1: tap.screw: -2147483649 is not a 32-bit integer"},
    {"tap on a screw with a fraction",
     "{\"t\":1,\"tap\":{\"screw\":1.5}}\n",
     {},
     "script.jsonl:1: tap.screw: expected an integer, found a number with a fraction"},
    {"tap on a screw by name",
     "{\"t\":1,\"tap\":{\"screw\":\"left\"}}\n",
     {},
     "script.jsonl:1: tap.screw:"},
    {"tap off the screen",
     "{\"t\":1,\"tap\":{\"x\":1200,\"y\":5}}\n",
     {},
     "script.jsonl:1: tap.x: 1200 is outside 0..1080"},
    {"tap without y", "{\"t\":1,\"tap\":{\"x\":10}}\n", {}, "script.jsonl:1: tap.y: missing"},
    {"tap at a screw and a point",
     "{\"t\":1,\"tap\":{\"screw\":1,\"x\":3,\"y\":4}}\n",
     {},
     "script.jsonl:1: tap.screw: a tap is at a screw or at x, y"},
    {"tap with another key",
     "{\"t\":1,\"tap\":{\"finger\":2}}\n",
     {},
     "script.jsonl:1: tap.finger: unknown key"},
    {"click on an unknown button",
     "{\"t\":1,\"click\":\"TimerPopUp.closeButton\"}\n",
     {},
     "script.jsonl:1: click: \"TimerPopUp.closeButton\" is not one of "
     "LevelCompletedScreen.standardButton, LevelCompletedScreen.rewardedButton,"},
    {"ads with a bad rewarded",
     "{\"t\":0,\"ads\":{\"rewarded\":\"maybe\"}}\n",
     {},
     "script.jsonl:1: ads.rewarded: \"maybe\" is not one of watch, close_early, fail_open, "
     "no_fill"},
    {"ads with a bad interstitial",
     "{\"t\":0,\"ads\":{\"interstitial\":\"watch\"}}\n",
     {},
     "script.jsonl:1: ads.interstitial:"},
    {"ads with negative seconds",
     "{\"t\":0,\"ads\":{\"load_seconds\":-0.5}}\n",
     {},
     "script.jsonl:1: ads.load_seconds:"},
    {"ads with another key",
     "{\"t\":0,\"ads\":{\"banner\":\"close\"}}\n",
     {},
     "script.jsonl:1: ads.banner: unknown key (expected one of rewarded, interstitial, "
     "load_seconds, watch_seconds)"},
    {"bad consent",
     "{\"t\":0,\"consent\":\"yes\"}\n",
     {},
     "script.jsonl:1: consent: \"yes\" is not one of accept, decline"},
    {"bad platform",
     "{\"t\":0,\"platform\":\"windows\"}\n",
     {},
     "script.jsonl:1: platform: \"windows\" is not one of android, ios, desktop"},
    {"platform after the first frame",
     "{\"t\":0,\"consent\":\"accept\"}\n{\"t\":0.5,\"platform\":\"ios\"}\n",
     {},
     "script.jsonl:2: platform: only before the first frame"},
    {"today not a date",
     "{\"t\":1,\"today\":\"2027-02-29\"}\n",
     {},
     "script.jsonl:1: today: \"2027-02-29\" is not a date written YYYY-MM-DD"},
    {"today not a string", "{\"t\":1,\"today\":20270104}\n", {}, "script.jsonl:1: today:"},
    {"bad today", nullptr, {"--today", "4 Jan 2027"}, "--today: '4 Jan 2027' is not a date"},
    {"focus not a switch",
     "{\"t\":1,\"focus\":\"away\"}\n",
     {},
     "script.jsonl:1: focus: expected false (the window loses focus, the page is hidden) or true "
     "(back), found a string"},
    {"snapshot false",
     "{\"t\":1,\"snapshot\":false}\n",
     {},
     "script.jsonl:1: snapshot: expected true, found false"},
    {"script from standard input",
     "{\"t\":1,\"quit\":1}\n",
     {"--script", "-"},
     "<stdin>:1: quit: expected true, found a number"},
    {"no such script",
     nullptr,
     {"--script", "/nonexistent/script.jsonl"},
     "--script: /nonexistent/script.jsonl: can't be read: no such file"},
    {"script is a folder",
     nullptr,
     {"--script", "/"},
     "--script: /: can't be read: it is a folder, not a file"},
    {"script is a device",
     nullptr,
     {"--script", "/dev/zero"},
     "--script: /dev/zero: can't be read: it is not a regular file"},
    {"trace in no folder",
     nullptr,
     {"--trace", "/nonexistent/trace.jsonl"},
     "--trace: /nonexistent/trace.jsonl can't be opened"},
    {"bad seed", nullptr, {"--seed", "x"}, "--seed: 'x' is not a whole number"},
};

class RunnerScriptErrors : public RunnerProgramTest {
protected:
    // A data folder holding a store with a level and money in it, a consent answer and
    // analytics: what a bad run must leave as it is. The script wins level 0.
    std::filesystem::path PlayedDataDir() {
        const auto data = dir / "data";
        // The first tap starts the level. The screw taps then go in pairs, one to lift a nut and
        // one to put it down: 0 to 2, 1 to 2, 1 to 0. The click waits until 10.5 s, almost six
        // seconds after the last move, because the win screen needs time to open and show its
        // button.
        const auto script =
            WriteScript("play.jsonl",
                        "{\"t\":1.5,\"tap\":{\"x\":540,\"y\":960}}\n"
                        "{\"t\":2,\"tap\":{\"screw\":0}}\n{\"t\":2.2,\"tap\":{\"screw\":2}}\n"
                        "{\"t\":3,\"tap\":{\"screw\":1}}\n{\"t\":3.2,\"tap\":{\"screw\":2}}\n"
                        "{\"t\":4.5,\"tap\":{\"screw\":1}}\n{\"t\":4.7,\"tap\":{\"screw\":0}}\n"
                        "{\"t\":10.5,\"click\":\"LevelCompletedScreen.standardButton\"}\n"
                        "{\"t\":14,\"quit\":true}\n");
        Result r = Run({"--data-dir", data.string(), "--script", script.string()});
        // EXPECT and not ASSERT: a fatal GoogleTest assertion returns without a value, which a
        // function returning a path can't do. The caller checks for the files it needs.
        EXPECT_EQ(r.status, 0) << r.err;
        return data;
    }
};
}  // namespace

// One played folder serves every row, and each run is held against the same listing taken before
// the first. If a row does change the folder, the rows after it fail too, so the first failure is
// the one to look at.
TEST_F(RunnerScriptErrors, BadScriptOrArgumentExitsWithTwoNamingLineAndFieldAndTouchesNothing) {
    const auto data = PlayedDataDir();
    const auto before = Files(data);
    // Without these two checks, a setup run that stored nothing would let the comparisons below
    // pass on an empty folder.
    ASSERT_TRUE(before.count("store.dat"));
    ASSERT_TRUE(before.count("consent.json"));
    for (const BadCase& c : BadCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--data-dir", data.string()};
        std::filesystem::path input;
        if (c.script) {
            // The file name is part of what is tested: messages for scripts passed by path begin
            // with "script.jsonl:", so renaming it here means changing the table as well. The
            // standard input row expects "<stdin>:" instead.
            const auto script = WriteScript("script.jsonl", c.script);
            if (c.args.empty())
                args.insert(args.end(), {"--script", script.string()});
            else
                input = script;  // the case's own arguments read it from standard input
        }
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The input path stays empty unless the row reads its script from standard input.
        const Result r = Run(args, input);
        // The checks in this loop don't stop the test, so one run reports every row that fails,
        // each under its name.
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The complaint belongs on standard error alone; a rejected run prints nothing to standard
        // output.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_EQ(Files(data), before);
    }
}

// These lines are well formed, so they pass the checks made before the start and can fail only
// when their moment comes. Each bad line is followed by good ones, which shows that the run
// carried on.
TEST_F(RunnerScriptErrors, LinesWithNothingToActOnAreErrorLinesAndTheRunGoesOn) {
    const auto script =
        WriteScript("script.jsonl",
                    "{\"t\":0,\"platform\":\"ios\"}\n"
                    "{\"t\":0.02,\"click\":\"LevelCompletedScreen.standardButton\"}\n"
                    "{\"t\":1.5,\"tap\":{\"x\":540,\"y\":960}}\n"
                    "{\"t\":2,\"tap\":{\"screw\":7}}\n"
                    "{\"t\":2.5,\"tap\":{\"screw\":0}}\n"
                    "{\"t\":3,\"quit\":true}\n");
    const auto trace = dir / "trace.jsonl";
    const Result r = Run({"--data-dir", (dir / "data").string(), "--script", script.string(),
                          "--trace", trace.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> errors;
    bool missedTapPressed = false, nextTapPressed = false;
    double last = 0;
    for (const auto& l : TraceLines(trace)) {
        if (l["kind"] == "log" && l["level"] == "error") errors.push_back(l["text"]);
        // Every handled press plays the tap haptic: none for the screw that isn't there.
        if (l["kind"] == "haptic" && l["frame"] == 120) missedTapPressed = true;
        // Frames run at 60 a second, so the tap at 2 s falls on frame 120 and this one at 2.5 s on
        // frame 150. Moving either tap in the script means changing its frame number here.
        if (l["kind"] == "haptic" && l["frame"] == 150) nextTapPressed = true;
        // Overwritten by each line, so it ends as the time of the trace's last one.
        last = l["t"];
    }
    // The whole list is compared, so an extra error, a repeated one or a different order fails
    // too. The numbers in the texts are script lines counted from one.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "Script line 2: click: LevelCompletedScreen.standardButton is not in the scene",
                  "Script line 4: tap.screw: no screw with Id 7 on the board",
              }));
    EXPECT_FALSE(missedTapPressed);
    // Shows that haptics do reach the trace; without it, the check above would also pass if none
    // were ever recorded.
    EXPECT_TRUE(nextTapPressed);
    EXPECT_LT(last, 3.1);  // the quit line ended the run
}
