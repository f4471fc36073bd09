// threadlock on the desktop: opens its window, or runs headless at the fixed step
// (--headless), or takes one picture on SDL's offscreen driver (--screenshot FILE). Every mode
// starts the same way (ProgramStart.h); only the driver of its frames differs.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/App/HeadlessDriver.h"
#include "Platform/App/OffscreenDriver.h"
#include "Platform/App/QuitSignals.h"
#include "Platform/App/WindowDriver.h"
#include "Program/ProgramStart.h"

namespace {
// The per-user data folder: $XDG_DATA_HOME/threadlock, else ~/.local/share/threadlock. Only a
// full path counts (as the XDG rules say): progress kept in whatever folder the game was
// started from would be lost at the next launch from elsewhere. Empty when there is none.
std::filesystem::path DefaultDataDir() {
    auto full = [](const char* name) {
        const char* value = std::getenv(name);
        return value && value[0] == '/' ? std::filesystem::path(value) : std::filesystem::path();
    };
    if (auto xdg = full("XDG_DATA_HOME"); !xdg.empty()) return xdg / "threadlock";
    if (auto home = full("HOME"); !home.empty()) return home / ".local" / "share" / "threadlock";
    return {};
}

int Play(int argc, char** argv) {
    int status = 0;
    auto start = ProgramStart::Begin(std::vector<std::string>(argv + 1, argv + argc),
                                     DefaultDataDir(), false, status);
    if (!start) return status;
    const GameCommandLine& options = start->options;
    HeadlessRunner& run = *start->run;

    std::unique_ptr<Driver> driver;
    OffscreenDriver* offscreen = nullptr;
    switch (start->mode) {
        case ProgramMode::Window:
            driver = std::make_unique<WindowDriver>(
                run.GetEngine(),
                GlWindowConfig{
                    .title = "Threadlock", .width = options.width, .height = options.height},
                start->render);
            break;
        case ProgramMode::Headless:
            driver = std::make_unique<HeadlessDriver>(run.GetEngine());
            break;
        case ProgramMode::Screenshot:
            driver = std::make_unique<OffscreenDriver>(
                run.GetEngine(),
                OffscreenConfig{
                    .width = options.width, .height = options.height, .render = start->render});
            offscreen = static_cast<OffscreenDriver*>(driver.get());
            break;
    }
    std::string error;
    if (!driver->Init(error)) {
        if (start->mode == ProgramMode::Window)
            std::fprintf(stderr,
                         "threadlock: can't open the window: %s (--headless runs without one)\n",
                         error.c_str());
        else
            std::fprintf(stderr, "threadlock: --screenshot: %s\n", error.c_str());
        return run.Finish(1);
    }
    status = run.Drive(*driver);
    if (offscreen && status == 0 && !offscreen->Capture(options.screenshotPath, error)) {
        std::fprintf(stderr, "threadlock: --screenshot: %s\n", error.c_str());
        status = 1;
    }
    status = run.Finish(status);
    driver->Shutdown();
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    QuitSignals::Install();
    try {
        return Play(argc, argv);
    } catch (const std::exception& e) {
        // What the system would not give at the start (a thread), said plainly rather than an
        // abort; what was set up is let go of on the way out, the store written.
        std::fprintf(stderr, "threadlock: stopped: %s\n", e.what());
        return 1;
    }
}
