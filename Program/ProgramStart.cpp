#include "Program/ProgramStart.h"

#include <cstdio>
#include <random>

#include "Platform/Core/Log.h"
#include "Scenes/GameAssets.h"

std::optional<ProgramStart> ProgramStart::Begin(const std::vector<std::string>& args,
                                                const std::filesystem::path& defaultDataDir,
                                                bool windowOnly, int& status) {
    std::string error;
    auto options = GameCommandLine::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "threadlock: %s\n%s", error.c_str(), GameCommandLine::Usage());
        status = 2;
        return std::nullopt;
    }
    if (options->help) {
        std::fputs(GameCommandLine::Usage(), stdout);
        status = 0;
        return std::nullopt;
    }
    ProgramStart start;
    start.mode = windowOnly                         ? ProgramMode::Window
                 : !options->screenshotPath.empty() ? ProgramMode::Screenshot
                 : options->headless                ? ProgramMode::Headless
                                                    : ProgramMode::Window;
    // The screenshot mode is a headless run (script, store, services) drawn offscreen at the
    // end: at its time limit (3 s unless given) or at the script's quit line.
    if (start.mode == ProgramMode::Screenshot && !options->secondsGiven) {
        options->seconds = 3.0;
        options->secondsGiven = true;
    }

    // A player's launch is a fresh draw each time; the log keeps the seed so that the run can
    // be replayed with --seed. Headless runs keep their fixed default for reproducible checks.
    const bool window = start.mode == ProgramMode::Window;
    if (window && !options->seedGiven) {
        std::random_device entropy;
        options->seed = (static_cast<uint64_t>(entropy()) << 32) | entropy();
    }

    // On the desktop the consent form waits for the player's answer, kept in the data folder;
    // a window without --seconds stays open until it is closed; its today is the device's.
    const RunSetup setup{.waitForUser = window, .endless = window, .deviceDate = window};
    const std::filesystem::path dataDir =
        options->dataDir.empty() ? defaultDataDir : std::filesystem::path(options->dataDir);
    if (dataDir.empty()) {
        std::fprintf(stderr,
                     "threadlock: no folder to keep progress in: neither XDG_DATA_HOME nor HOME "
                     "is set to a full path; give one with --data-dir\n");
        status = 2;
        return std::nullopt;
    }
    start.run = HeadlessRunner::Start(*options, dataDir, setup, status);
    if (!start.run) return std::nullopt;
    if (window) Log::Info("Random seed: " + std::to_string(options->seed));

    // The game's screens are words: a font that can't be used stops it, naming the file.
    start.render.font = GameAssets::Font(GameAssets::DefaultAssetsDir());
    start.render.fontRequired = true;
    start.options = std::move(*options);
    return start;
}
