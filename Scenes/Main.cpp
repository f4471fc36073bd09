// threadlock: the game. Runs headless at the fixed step (the window driver comes later).
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/App/CommandLine.h"
#include "Platform/App/Engine.h"
#include "Platform/App/HeadlessDriver.h"
#include "Platform/App/TraceRecorder.h"
#include "Scenes/GameScenes.h"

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
    Engine engine({.seed = options->seed});
    TraceRecorder trace;
    if (!options->tracePath.empty() && !trace.Open(options->tracePath)) return 2;
    RegisterGameScenes(engine, *options);
    engine.Boot(0);
    HeadlessDriver driver(engine);
    try {
        driver.Run(options->seconds);
    } catch (const std::exception& e) {
        // A failure that reached the frame loop: say what it was and stop cleanly.
        std::fprintf(stderr, "threadlock: stopped: %s\n", e.what());
        return 1;
    }
    return 0;
}
