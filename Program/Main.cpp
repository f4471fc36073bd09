// threadlock: the game. Opens its window, or runs headless at the fixed step (--headless), or
// takes one picture on SDL's offscreen driver (--screenshot FILE). Every mode is set up the
// same way (Runner/HeadlessRunner.h); only the driver of its frames differs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Platform/App/HeadlessDriver.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "Platform/App/ServiceOverlay.h"
#include "Platform/App/WebDriver.h"
#else
#include "Platform/App/OffscreenDriver.h"
#include "Platform/App/WindowDriver.h"
#endif
#include "Platform/Core/Log.h"
#include "Runner/HeadlessRunner.h"
#ifdef __EMSCRIPTEN__
#include "Runner/RunnerView.h"
#endif
#include "Scenes/GameAssets.h"
#include "Scenes/GameCommandLine.h"

namespace {
#ifdef __EMSCRIPTEN__
// The page's data folder, kept in the browser's storage (web/storage.js).
std::filesystem::path DefaultDataDir() {
    return "/data";
}
#else
// The per-user data folder: $XDG_DATA_HOME/threadlock, else ~/.local/share/threadlock.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "threadlock";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "threadlock";
    return std::filesystem::path("threadlock-data");
}
#endif

std::filesystem::path DataDirOf(const CommandLine& options) {
    return options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
}

enum class Mode { Window, Headless, Screenshot };

#ifdef __EMSCRIPTEN__
// The page keeps the run and its driver after main returns; its animation frames drive them.
std::unique_ptr<HeadlessRunner> pageRun;
std::unique_ptr<WebDriver> pageDriver;
#endif
}  // namespace

#ifdef __EMSCRIPTEN__
// The page's test hook (tests/Web/page.cjs): the level scene as a player sees it, with the
// screen points of its screws and buttons (Runner/RunnerView.h), and those of the services'
// overlays shown now ("overlays": "consent.accept", "consent.decline", "ad.close"), as JSON.
// It only looks.
extern "C" EMSCRIPTEN_KEEPALIVE const char* threadlock_view() {
    nlohmann::ordered_json view = RunnerView::Take();
    const ServiceOverlay::Layout overlay = ServiceOverlay::Current();
    auto& overlays = view["overlays"] = nlohmann::ordered_json::object();
    if (overlay.adShowing) overlays["ad.close"] = RunnerView::Point(overlay.adClose.Center());
    if (overlay.consentShowing) {
        overlays["consent.accept"] = RunnerView::Point(overlay.consentAccept.Center());
        overlays["consent.decline"] = RunnerView::Point(overlay.consentDecline.Center());
    }
    static std::string text;
    text = view.dump();
    return text.c_str();
}

// For the same hook: the canvas read back in the next animation frame holds that frame's
// drawing, even when nothing changed since the last one.
extern "C" EMSCRIPTEN_KEEPALIVE void threadlock_redraw() {
    if (pageDriver) pageDriver->RedrawNextFrame();
}
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = GameCommandLine::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "threadlock: %s\n%s", error.c_str(), GameCommandLine::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(GameCommandLine::Usage(), stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // A page is the player's window: the same set-up, then the browser's frames.
    const Mode mode = Mode::Window;
#else
    const Mode mode = !options->screenshotPath.empty() ? Mode::Screenshot
                      : options->headless              ? Mode::Headless
                                                       : Mode::Window;
#endif
    // The screenshot mode is a headless run (script, store, services) drawn offscreen at the
    // end: at its time limit (3 s unless given) or at the script's quit line.
    if (mode == Mode::Screenshot && !options->secondsGiven) {
        options->seconds = 3.0;
        options->secondsGiven = true;
    }

    // A player's launch is a fresh draw each time; the log keeps the seed so that the run can
    // be replayed with --seed. Headless runs keep their fixed default for reproducible checks.
    if (mode == Mode::Window && !options->seedGiven) {
        std::random_device entropy;
        options->seed = (static_cast<uint64_t>(entropy()) << 32) | entropy();
    }

    // On the desktop the consent form waits for the player's answer, kept in the data folder;
    // a window without --seconds stays open until it is closed.
    const RunSetup setup{.waitForUser = mode == Mode::Window, .endless = mode == Mode::Window};
    int status = 0;
    std::unique_ptr<HeadlessRunner> run =
        HeadlessRunner::Start(*options, DataDirOf(*options), setup, status);
    if (!run) return status;
    if (mode == Mode::Window) Log::Info("Random seed: " + std::to_string(options->seed));

    // The game's screens are words: a font that can't be used stops it, naming the file.
    const RenderConfig render{.font = GameAssets::Font(GameAssets::DefaultAssetsDir()),
                              .fontRequired = true};
#ifdef __EMSCRIPTEN__
    pageDriver = std::make_unique<WebDriver>(run->GetEngine(), WebConfig{.render = render});
    if (!pageDriver->Init(error)) {
        std::fprintf(stderr, "threadlock: can't draw in the page: %s\n", error.c_str());
        pageDriver.reset();
        return run->Finish(1);
    }
    pageRun = std::move(run);
    emscripten_set_main_loop_arg([](void* driver) { static_cast<WebDriver*>(driver)->Frame(); },
                                 pageDriver.get(), 0, false);
    return 0;
#else
    std::unique_ptr<Driver> driver;
    OffscreenDriver* offscreen = nullptr;
    switch (mode) {
        case Mode::Window:
            driver = std::make_unique<WindowDriver>(
                run->GetEngine(),
                GlWindowConfig{
                    .title = "Threadlock", .width = options->width, .height = options->height},
                render);
            break;
        case Mode::Headless:
            driver = std::make_unique<HeadlessDriver>(run->GetEngine());
            break;
        case Mode::Screenshot:
            driver = std::make_unique<OffscreenDriver>(
                run->GetEngine(),
                OffscreenConfig{
                    .width = options->width, .height = options->height, .render = render});
            offscreen = static_cast<OffscreenDriver*>(driver.get());
            break;
    }
    if (!driver->Init(error)) {
        if (mode == Mode::Window)
            std::fprintf(stderr,
                         "threadlock: can't open the window: %s (--headless runs without one)\n",
                         error.c_str());
        else
            std::fprintf(stderr, "threadlock: --screenshot: %s\n", error.c_str());
        return run->Finish(1);
    }
    status = run->Drive(*driver);
    if (offscreen && status == 0 && !offscreen->Capture(options->screenshotPath, error)) {
        std::fprintf(stderr, "threadlock: --screenshot: %s\n", error.c_str());
        status = 1;
    }
    status = run->Finish(status);
    driver->Shutdown();
    return status;
#endif
}
