#pragma once
// A run of the game, set up one way whatever drives its frames: `threadlock --headless` (the
// real game on the null backends and the simulated services, at the fixed step, as fast as
// the machine allows), the window, and the screenshot mode. It plays an input script
// (--script), writes a trace (--trace) and runs the built-in player (--autoplay N).
//
// Order of a run: the script is read and checked whole, the trace opened and the assets loaded
// before the store is opened, so a bad script or argument (exit status 2, a message on standard
// error naming the line and the field) or bad assets (status 1) leave every stored value as it
// was. Then the store, the simulated services (the data folder and the seed), the platform
// lines, and frames until the time limit, a quit line, or the end of the autoplay, driven by
// the driver the program chose (Platform/App/Driver.h); the quit hooks run and the store is
// written.

#include <filesystem>
#include <memory>

#include "Platform/Core/CalendarDate.h"

class Driver;
class Engine;
struct GameCommandLine;

struct RunSetup {
    // The consent form waits for the player's answer (a window, where there is a player).
    bool waitForUser = false;
    // Without --seconds the run has no time limit (a window's), rather than the headless 600 s.
    bool endless = false;
    // Without --today the date is the device's (a window's, where there is a player), rather
    // than the headless HeadlessToday.
    bool deviceDate = false;
};

class HeadlessRunner {
public:
    // The date a run without a window takes for today unless --today says otherwise, so that
    // its checks and replays come out the same on any day (a Monday).
    static constexpr CalendarDate HeadlessToday{2027, 1, 4};

    // Sets a run up as far as its first frame; nothing when it can't, with the exit status in
    // status (2 bad arguments or script, or a data folder another copy of the game holds; 1
    // assets that can't be used) and the message written.
    static std::unique_ptr<HeadlessRunner> Start(const GameCommandLine& options,
                                                 const std::filesystem::path& dataDir,
                                                 const RunSetup& setup, int& status);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    Engine& GetEngine();
    // Runs the driver's frames until the time limit, a quit or a quit signal (without
    // --seconds an autoplay runs to its end). A failure that reaches the frame loop is reported
    // and answers 1; a quit signal answers 128 + its number (Platform/App/QuitSignals.h).
    int Drive(Driver& driver);
    // Quits the engine (quit hooks, the store written), gives the autoplay's summary and
    // closes the store and the trace. Returns the exit status: status, or 1 when the autoplay
    // failed, or 2 when the trace could not be written whole.
    int Finish(int status);

private:
    struct Run;
    explicit HeadlessRunner(std::unique_ptr<Run> run);
    std::unique_ptr<Run> _run;
};
