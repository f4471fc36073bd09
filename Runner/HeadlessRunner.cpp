#include "Runner/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "Platform/App/Driver.h"
#include "Platform/App/Engine.h"
#include "Platform/App/QuitSignals.h"
#include "Platform/App/TraceRecorder.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TextFile.h"
#include "Platform/Core/Today.h"
#include "Platform/Services/Services.h"
#include "Platform/Store/KeyValueStore.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Runner/AutoPlayer.h"
#include "Runner/GameCommandLine.h"
#include "Runner/RunnerScript.h"
#include "Runner/ScriptPlayer.h"
#include "Scenes/GameScenes.h"

namespace {
// Without --seconds an autoplay runs until its levels are played (or its watchdog stops it),
// and a window until it is closed.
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
            if (level == LogLevel::Error)
                std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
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
    // After what they call, so they are removed first.
    StepHook scriptHook, autoplayHook;
    std::FILE* progress = stdout;
    double seconds = 0;
    double wallSeconds = 0;
};

HeadlessRunner::HeadlessRunner(std::unique_ptr<Run> run) : _run(std::move(run)) {}
HeadlessRunner::~HeadlessRunner() = default;

Engine& HeadlessRunner::GetEngine() {
    return _run->engine;
}

std::unique_ptr<HeadlessRunner> HeadlessRunner::Start(const GameCommandLine& options,
                                                      const std::filesystem::path& dataDir,
                                                      const RunSetup& setup, int& status) {
    // The script is checked whole before anything of the run exists.
    std::vector<RunnerScriptLine> lines;
    if (!options.scriptPath.empty()) {
        std::string text, readError;
        if (!ReadScript(options.scriptPath, text, readError)) {
            std::fprintf(stderr, "threadlock: --script: %s\n", readError.c_str());
            status = 2;
            return nullptr;
        }
        RunnerScript::Result script =
            RunnerScript::Parse(text, options.scriptPath == "-" ? "<stdin>" : options.scriptPath);
        if (!script.Ok()) {
            std::fprintf(stderr, "threadlock: %s\n", script.error.c_str());
            status = 2;
            return nullptr;
        }
        lines = std::move(script.lines);
    }

    auto run = std::make_unique<Run>(options.seed);
    if (options.today)
        Today::Set(*options.today);
    else if (!setup.deviceDate)
        Today::Set(HeadlessToday);
    if (!options.tracePath.empty() && !run->trace.Open(options.tracePath)) {
        std::fprintf(stderr, "threadlock: --trace: %s can't be opened for writing\n",
                     options.tracePath.c_str());
        status = 2;
        return nullptr;
    }
    std::string error;
    if (auto assets = GameAssets::Load(GameAssets::DefaultAssetsDir(), options.levelsDir, error))
        run->content = RegisterGameScenes(run->engine, std::move(assets));
    if (!run->content) {
        std::fprintf(stderr, "threadlock: %s\n", error.c_str());
        status = 1;
        return nullptr;
    }

    // A second copy on the same folder stops here, before it reads or writes anything there:
    // running on without saving would lose every level it played, unseen.
    if (run->store.Open(dataDir) == KeyValueStore::OpenStatus::InUse) {
        status = 2;
        return nullptr;
    }
    run->store.SetWriteListener(&TraceRecorder::RecordStoreWrite);
    PlayerPrefs::Use(&run->store);
    Services::UseSimulated(
        {.dataDir = dataDir, .seed = options.seed, .waitForUser = setup.waitForUser});

    ScriptPlayer& script = run->script.emplace(std::move(lines));
    script.ApplyBeforeFirstFrame();
    run->scriptHook = run->engine.AddStepHook(FrameStep::Clock, [&script] { script.OnClock(); });

    // The progress lines keep out of a trace written to standard output.
    run->progress = options.tracePath == "-" ? stderr : stdout;
    if (options.autoplay > 0) {
        run->quietLog.emplace();
        run->autoplay =
            std::make_unique<AutoPlayer>(AutoPlayConfig{.levels = options.autoplay,
                                                        .seed = options.seed,
                                                        .planBudgetSeconds = options.planSeconds,
                                                        .progress = run->progress});
        run->autoplayHook = run->engine.AddStepHook(
            FrameStep::Clock, [autoplay = run->autoplay.get()] { autoplay->OnClock(); });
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
    // Told to stop: the run ends as if it had quit, and the status says why.
    if (const int signal = QuitSignals::Received(); signal != 0 && status == 0) {
        Log::Info(std::string("Quitting on ") + QuitSignals::Name(signal));
        status = 128 + signal;
    }
    _run->wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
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
        _run->autoplayHook.Remove();
        _run->autoplay.reset();  // before the engine: it lets go of the channels
    }
    _run->store.Close();
    // A trace cut short by a failed write is no record of the run: the run fails with it.
    _run->trace.Close();
    if (!_run->trace.WriteFailure().empty() && status == 0) status = 2;
    return status;
}
