// threadlock: the game. Runs headless at the fixed step (the window driver comes later).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "Platform/App/CommandLine.h"
#include "Platform/App/Engine.h"
#include "Platform/App/HeadlessDriver.h"
#include "Platform/App/TraceRecorder.h"
#include "Platform/Store/KeyValueStore.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Scenes/GameScenes.h"

namespace {
// The per-user data folder: $XDG_DATA_HOME/threadlock, else ~/.local/share/threadlock.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "threadlock";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "threadlock";
    return std::filesystem::path("threadlock-data");
}

void TraceStoreWrite(std::string_view key, KeyValueStore::Value value) {
    TraceRecorder* trace = TraceRecorder::Current();
    if (!trace) return;
    TraceRecorder::Fields f;
    f["key"] = std::string(key);
    std::visit([&](auto v) { f["value"] = v; }, value);
    trace->Write("store", f);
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
    // The store outlives the engine: the engine's quit hooks still write to it.
    KeyValueStore store;
    TraceRecorder trace;
    Engine engine({.seed = options->seed});
    if (!options->tracePath.empty() && !trace.Open(options->tracePath)) return 2;
    store.Open(options->dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options->dataDir));
    store.SetWriteListener(&TraceStoreWrite);
    PlayerPrefs::Use(&store);
    auto content = RegisterGameScenes(engine, *options, error);
    if (!content) {
        std::fprintf(stderr, "threadlock: %s\n", error.c_str());
        return 1;
    }
    engine.Boot(0);
    HeadlessDriver driver(engine);
    int status = 0;
    try {
        driver.Run(options->seconds);
    } catch (const std::exception& e) {
        // A failure that reached the frame loop: say what it was and stop cleanly.
        std::fprintf(stderr, "threadlock: stopped: %s\n", e.what());
        status = 1;
    }
    engine.Quit();
    store.Close();
    return status;
}
