#include "Runner/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "Platform/App/Driver.h"
#include "Platform/App/Engine.h"
#include "Platform/App/TraceRecorder.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/Services.h"
#include "Platform/Store/KeyValueStore.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Runner/AutoPlayer.h"
#include "Runner/RunnerScript.h"
#include "Runner/ScriptPlayer.h"
#include "Scenes/GameCommandLine.h"
#include "Scenes/GameScenes.h"

namespace {
// Without --seconds an autoplay runs until its levels are played (or its watchdog stops it),
// and a window until it is closed.
constexpr double UnlimitedSeconds = 1e9;

std::optional<std::string> ReadScript(const std::string& path) {
    if (path == "-") {
        std::ostringstream text;
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return text;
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

// What a run holds, in the order it is made and the reverse of the order it goes: the store
// outlives the engine, as the engine's quit hooks still write to it.
struct HeadlessRunner::Run {
    explicit Run(uint64_t seed) : engine({.seed = seed}) {}

    KeyValueStore store;
    TraceRecorder trace;
    Engine engine;
    std::unique_ptr<GameContent> content;
    std::optional<ScriptPlayer> script;
    std::optional<ErrorsOnlyToStderr> quietLog;
    std::unique_ptr<AutoPlayer> autoplay;
    std::FILE* progress = stdout;
    double seconds = 0;
    double wallSeconds = 0;
};

HeadlessRunner::HeadlessRunner(std::unique_ptr<Run> run) : _run(std::move(run)) {}
HeadlessRunner::~HeadlessRunner() = default;

Engine& HeadlessRunner::GetEngine() { return _run->engine; }

std::unique_ptr<HeadlessRunner> HeadlessRunner::Start(const GameCommandLine& options, const std::filesystem::path& dataDir,
                                                      const RunSetup& setup, int& status) {
    // The script is checked whole before anything of the run exists.
    std::vector<RunnerScriptLine> lines;
    if (!options.scriptPath.empty()) {
        std::optional<std::string> text = ReadScript(options.scriptPath);
        if (!text) {
            std::fprintf(stderr, "threadlock: --script: %s can't be read\n", options.scriptPath.c_str());
            status = 2;
            return nullptr;
        }
        RunnerScript::Result script =
            RunnerScript::Parse(*text, options.scriptPath == "-" ? "<stdin>" : options.scriptPath);
        if (!script.Ok()) {
            std::fprintf(stderr, "threadlock: %s\n", script.error.c_str());
            status = 2;
            return nullptr;
        }
        lines = std::move(script.lines);
    }

    auto run = std::make_unique<Run>(options.seed);
    if (!options.tracePath.empty() && !run->trace.Open(options.tracePath)) {
        std::fprintf(stderr, "threadlock: --trace: %s can't be opened for writing\n", options.tracePath.c_str());
        status = 2;
        return nullptr;
    }
    std::string error;
    run->content = RegisterGameScenes(run->engine, options, error);
    if (!run->content) {
        std::fprintf(stderr, "threadlock: %s\n", error.c_str());
        status = 1;
        return nullptr;
    }

    run->store.Open(dataDir);
    run->store.SetWriteListener(&TraceRecorder::RecordStoreWrite);
    PlayerPrefs::Use(&run->store);
    Services::UseSimulated({.dataDir = dataDir, .seed = options.seed, .waitForUser = setup.waitForUser});

    ScriptPlayer& script = run->script.emplace(std::move(lines));
    script.ApplyBeforeFirstFrame();
    run->engine.AddStepHook(FrameStep::Clock, [&script] { script.OnClock(); });

    // The progress lines keep out of a trace written to standard output.
    run->progress = options.tracePath == "-" ? stderr : stdout;
    if (options.autoplay > 0) {
        run->quietLog.emplace();
        run->autoplay = std::make_unique<AutoPlayer>(
            AutoPlayConfig{.levels = options.autoplay, .seed = options.seed, .progress = run->progress});
        run->engine.AddStepHook(FrameStep::Clock, [autoplay = run->autoplay.get()] { autoplay->OnClock(); });
    }

    run->engine.Boot(0);
    const bool limited = options.secondsGiven || (!run->autoplay && !setup.endless);
    run->seconds = limited ? options.seconds : UnlimitedSeconds;
    status = 0;
    return std::unique_ptr<HeadlessRunner>(new HeadlessRunner(std::move(run)));
}

int HeadlessRunner::Drive(Driver& driver) {
    int status = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    try {
        RunDriver(_run->engine, driver, _run->seconds);
    } catch (const std::exception& e) {
        // A failure that reached the frame loop: say what it was and stop cleanly.
        std::fprintf(stderr, "threadlock: stopped: %s\n", e.what());
        status = 1;
    }
    _run->wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return status;
}

int HeadlessRunner::Finish(int status) {
    _run->engine.Quit();
    if (_run->autoplay) {
        std::fprintf(_run->progress, "%s\n", _run->autoplay->Summary(_run->wallSeconds).c_str());
        std::fflush(_run->progress);
        if (_run->autoplay->Failed()) {
            std::fprintf(stderr, "threadlock: --autoplay: %s\n", _run->autoplay->Failure().c_str());
            status = 1;
        }
        _run->autoplay.reset();  // before the engine: it lets go of the channels
    }
    _run->store.Close();
    return status;
}
