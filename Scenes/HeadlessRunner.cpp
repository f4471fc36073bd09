#include "Scenes/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "Platform/App/CommandLine.h"
#include "Platform/App/Engine.h"
#include "Platform/App/HeadlessDriver.h"
#include "Platform/App/TraceRecorder.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TextFile.h"
#include "Platform/Services/Services.h"
#include "Platform/Store/KeyValueStore.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Scenes/AutoPlayer.h"
#include "Scenes/GameScenes.h"
#include "Scenes/RunnerScript.h"
#include "Scenes/ScriptPlayer.h"

namespace {
// Without --seconds an autoplay runs until its levels are played (or its watchdog stops it).
constexpr double UnlimitedSeconds = 1e9;

// The script's text; on failure, false and a message naming the file.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
    if (path == "-") {
        std::ostringstream in;
        in << std::cin.rdbuf();
        text = in.str();
        if (std::cin.bad()) {
            error = "<stdin> can't be read";
            return false;
        }
        return true;
    }
    return ReadTextFile(path, text, error, TextFile::LargeFileLimit);
}

// While it lives, only error lines of the log reach standard error (the trace still gets
// every line): an autoplay's thousands of advertisement lines would bury its progress.
class ErrorsOnlyToStderr {
public:
    ErrorsOnlyToStderr() {
        _sink = Log::AddSink([](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        });
        Log::SetEchoToStderr(false);
    }
    ~ErrorsOnlyToStderr() {
        Log::SetEchoToStderr(true);
        Log::RemoveSink(_sink);
    }
    ErrorsOnlyToStderr(const ErrorsOnlyToStderr&) = delete;
    ErrorsOnlyToStderr& operator=(const ErrorsOnlyToStderr&) = delete;

private:
    int _sink = 0;
};
}  // namespace

int HeadlessRunner::Run(const CommandLine& options, const std::filesystem::path& dataDir,
                        const FrameRunner& runFrames) {
    // The script is checked whole before anything of the run exists.
    std::vector<RunnerScriptLine> lines;
    if (!options.scriptPath.empty()) {
        std::string text, readError;
        if (!ReadScript(options.scriptPath, text, readError)) {
            std::fprintf(stderr, "threadlock: --script: %s\n", readError.c_str());
            return 2;
        }
        RunnerScript::Result script =
            RunnerScript::Parse(text, options.scriptPath == "-" ? "<stdin>" : options.scriptPath);
        if (!script.Ok()) {
            std::fprintf(stderr, "threadlock: %s\n", script.error.c_str());
            return 2;
        }
        lines = std::move(script.lines);
    }

    // The store outlives the engine: the engine's quit hooks still write to it.
    KeyValueStore store;
    TraceRecorder trace;
    Engine engine({.seed = options.seed});
    if (!options.tracePath.empty() && !trace.Open(options.tracePath)) {
        std::fprintf(stderr, "threadlock: --trace: %s can't be opened for writing\n", options.tracePath.c_str());
        return 2;
    }
    std::string error;
    auto content = RegisterGameScenes(engine, options, error);
    if (!content) {
        std::fprintf(stderr, "threadlock: %s\n", error.c_str());
        return 1;
    }

    // A second copy on the same folder stops here, before it reads or writes anything there:
    // running on without saving would lose every level it played, unseen.
    if (store.Open(dataDir) == KeyValueStore::OpenStatus::InUse) return 2;
    store.SetWriteListener(&TraceRecorder::RecordStoreWrite);
    PlayerPrefs::Use(&store);
    Services::UseSimulated({.dataDir = dataDir, .seed = options.seed});

    ScriptPlayer script(std::move(lines));
    script.ApplyBeforeFirstFrame();
    const StepHook scriptHook = engine.AddStepHook(FrameStep::Clock, [&script] { script.OnClock(); });

    std::optional<ErrorsOnlyToStderr> quietLog;
    std::unique_ptr<AutoPlayer> autoplay;
    StepHook autoplayHook;
    // The progress lines keep out of a trace written to standard output.
    std::FILE* progress = options.tracePath == "-" ? stderr : stdout;
    if (options.autoplay > 0) {
        quietLog.emplace();
        autoplay = std::make_unique<AutoPlayer>(
            AutoPlayConfig{.levels = options.autoplay,
                           .seed = options.seed,
                           .planBudgetSeconds = options.planSeconds,
                           .progress = progress});
        autoplayHook = engine.AddStepHook(FrameStep::Clock, [&autoplay] { autoplay->OnClock(); });
    }

    engine.Boot(0);
    const double seconds = options.secondsGiven || !autoplay ? options.seconds : UnlimitedSeconds;
    int status = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    try {
        if (runFrames)
            status = runFrames(engine, seconds);
        else
            HeadlessDriver(engine).Run(seconds);
    } catch (const std::exception& e) {
        // A failure that reached the frame loop: say what it was and stop cleanly.
        std::fprintf(stderr, "threadlock: stopped: %s\n", e.what());
        status = 1;
    }
    engine.Quit();
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (autoplay) {
        std::fprintf(progress, "%s\n", autoplay->Summary(wallSeconds).c_str());
        std::fflush(progress);
        if (autoplay->Failed()) {
            std::fprintf(stderr, "threadlock: --autoplay: %s\n", autoplay->Failure().c_str());
            status = 1;
        }
        autoplay.reset();  // before the engine: it lets go of the channels
    }
    store.Close();
    // A trace cut short by a failed write is no record of the run: the run fails with it.
    trace.Close();
    if (!trace.WriteFailure().empty() && status == 0) status = 2;
    return status;
}
