#pragma once
// `threadlock --headless`: the real game on the null backends and the simulated services, at
// the fixed step, as fast as the machine allows, with an input script (--script), a trace
// (--trace) and the built-in player (--autoplay N).
//
// Order of a run: the script is read and checked whole, the trace opened and the assets loaded
// before the store is opened, so a bad script or argument (exit status 2, a message on standard
// error naming the line and the field) or bad assets (status 1) leave every stored value as it
// was. Then the store, the simulated services (the data folder and the seed), the platform
// lines, and frames until the time limit, a quit line, or the end of the autoplay; the quit
// hooks run and the store is written.

#include <filesystem>
#include <functional>

class Engine;
struct CommandLine;

class HeadlessRunner {
public:
    // Runs the frames until the time limit or a quit; answers the exit status. The default
    // is the headless driver; the screenshot mode runs them with a renderer and takes its
    // picture at the end.
    using FrameRunner = std::function<int(Engine& engine, double seconds)>;

    // Without --seconds an autoplay runs to its end. Returns the exit status: 0 clean, 1 a
    // failure of the run, 2 bad arguments or script.
    static int Run(const CommandLine& options, const std::filesystem::path& dataDir, const FrameRunner& runFrames = {});
};
