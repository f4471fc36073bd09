#pragma once
// The start both entry points share (NativeMain.cpp on the desktop, WebMain.cpp in the page):
// the game's command line, the mode it asks for, the seed, and the run set up the one way
// every mode is (Runner/HeadlessRunner.h). Only what drives the frames afterwards differs.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Render/RenderBackend.h"
#include "Runner/GameCommandLine.h"
#include "Runner/HeadlessRunner.h"

enum class ProgramMode { Window, Headless, Screenshot };

struct ProgramStart {
    GameCommandLine options;
    ProgramMode mode = ProgramMode::Window;
    std::unique_ptr<HeadlessRunner> run;
    RenderConfig render;  // what the drawing drivers read (the font)

    // Reads the arguments and starts the run. Nothing when the program ends here, with its
    // exit status in status: 0 after --help, 2 for bad arguments (the message written), or the
    // status the run's start answered. defaultDataDir: the data folder when --data-dir gives
    // none (empty: there is none, and the program says so and ends with status 2). windowOnly:
    // every launch is the player's window (the page), whatever it asks.
    static std::optional<ProgramStart> Begin(const std::vector<std::string>& args,
                                             const std::filesystem::path& defaultDataDir,
                                             bool windowOnly, int& status);
};
