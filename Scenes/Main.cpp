// threadlock: the game. Opens its window, or runs headless at the fixed step (--headless), or
// takes one picture on SDL's offscreen driver (--screenshot FILE).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Platform/App/CommandLine.h"
#include "Platform/App/Engine.h"
#include "Platform/App/OffscreenDriver.h"
#include "Platform/App/TraceRecorder.h"
#include "Platform/App/WindowDriver.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/Services.h"
#include "Platform/Store/KeyValueStore.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Scenes/GameScenes.h"
#include "Scenes/HeadlessRunner.h"

namespace {
// The per-user data folder: $XDG_DATA_HOME/threadlock, else ~/.local/share/threadlock.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "threadlock";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "threadlock";
    return std::filesystem::path("threadlock-data");
}

std::filesystem::path DataDirOf(const CommandLine& options) {
    return options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
}

// Runs the game in its window; the exit status.
int RunWindow(Engine& engine, const CommandLine& options, const std::filesystem::path& dataDir) {
    const RenderConfig render{.fontPath = (GameAssets::DefaultAssetsDir() / "Fonts" / "DejaVuSans-Bold.ttf").string()};
    std::string error;
    // On the desktop the consent form waits for the player's answer, kept in the data folder.
    Services::UseSimulated({.dataDir = dataDir, .seed = options.seed, .waitForUser = true});
    WindowDriver driver(engine);
    if (!driver.Open({}, render, error)) {
        std::fprintf(stderr, "threadlock: can't open the window: %s (--headless runs without one)\n", error.c_str());
        return 1;
    }
    driver.Run(options.secondsGiven ? options.seconds : std::numeric_limits<double>::infinity());
    return 0;
}
// The headless runner checks its script before the store is opened, so it sets up the run
// itself (Scenes/HeadlessRunner.h).
int RunHeadless(const CommandLine& options) {
    const std::filesystem::path dataDir = DataDirOf(options);
    if (options.screenshotPath.empty()) return HeadlessRunner::Run(options, dataDir);
    // The screenshot mode is a headless run (script, store, services) drawn offscreen at the
    // end: at its time limit (3 s unless given) or at the script's quit line.
    CommandLine shot = options;
    if (!shot.secondsGiven) shot.seconds = 3.0;
    shot.secondsGiven = true;
    return HeadlessRunner::Run(shot, dataDir, [&options](Engine& engine, double seconds) {
        const RenderConfig render{.fontPath = (GameAssets::DefaultAssetsDir() / "Fonts" / "DejaVuSans-Bold.ttf").string()};
        std::string error;
        OffscreenDriver driver(engine);
        if (!driver.Open(540, 960, render, error) || !driver.RunAndCapture(seconds, options.screenshotPath, error)) {
            std::fprintf(stderr, "threadlock: --screenshot: %s\n", error.c_str());
            return 1;
        }
        return 0;
    });
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = CommandLine::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "threadlock: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (options->headless || !options->screenshotPath.empty()) return RunHeadless(*options);
    // A player's launch is a fresh draw each time; the log keeps the seed so that the run can
    // be replayed with --seed. Headless runs keep their fixed default for reproducible checks.
    if (!options->seedGiven) {
        std::random_device entropy;
        options->seed = (static_cast<uint64_t>(entropy()) << 32) | entropy();
    }
    // The store outlives the engine: the engine's quit hooks still write to it.
    KeyValueStore store;
    TraceRecorder trace;
    Engine engine({.seed = options->seed});
    if (!options->tracePath.empty() && !trace.Open(options->tracePath)) return 2;
    Log::Info("Random seed: " + std::to_string(options->seed));
    const std::filesystem::path dataDir = DataDirOf(*options);
    // A second copy of the game on the same folder: the log line says why, and it stops
    // before the consent answer or the analytics file are touched.
    if (store.Open(dataDir) == KeyValueStore::OpenStatus::InUse) return 2;
    store.SetWriteListener(&TraceRecorder::RecordStoreWrite);
    PlayerPrefs::Use(&store);
    auto content = RegisterGameScenes(engine, *options, error);
    if (!content) {
        std::fprintf(stderr, "threadlock: %s\n", error.c_str());
        return 1;
    }
    engine.Boot(0);
    int status = 0;
    try {
        status = RunWindow(engine, *options, dataDir);
    } catch (const std::exception& e) {
        // A failure that reached the frame loop: say what it was and stop cleanly.
        std::fprintf(stderr, "threadlock: stopped: %s\n", e.what());
        status = 1;
    }
    engine.Quit();
    store.Close();
    // A trace cut short by a failed write is no record of the run: the run fails with it.
    trace.Close();
    if (!trace.WriteFailure().empty() && status == 0) status = 2;
    return status;
}
