// The built-in player through the bundled pack, in process: the whole game (scenes, board,
// screens, simulated services) at the fixed step, as `threadlock --headless --autoplay N`
// runs it, without the store file and the trace. bench/autoplay/README.md has the figures of
// the program itself.
#include <benchmark/benchmark.h>

#include "Platform/App/Engine.h"
#include "Platform/App/HeadlessDriver.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/Services.h"
#include "Scenes/AutoPlayer.h"
#include "Scenes/GameScenes.h"

namespace {

// Levels played per iteration, from a fresh run (first level, empty store) each time.
void BM_AutoplayLevels(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    // The game's log lines would swamp the output.
    Log::SetEchoToStderr(false);
    const int sink = Log::AddSink([](LogLevel, std::string_view) {});
    int64_t frames = 0;
    double gameSeconds = 0;
    for (auto _ : state) {
        Engine engine({.seed = 1});
        std::string error;
        auto assets = GameAssets::Load(std::string(THREADLOCK_SOURCE_DIR) + "/Assets", {}, error);
        if (!assets) {
            state.SkipWithError(error.c_str());
            break;
        }
        auto content = RegisterGameScenes(engine, std::move(assets));
        SimulatedServicesConfig services;
        services.seed = 1;
        Services::UseSimulated(services);
        AutoPlayer player({.levels = levels, .seed = 1, .progress = nullptr});
        const StepHook hook = engine.AddStepHook(FrameStep::Clock, [&player] { player.OnClock(); });
        engine.Boot(0);
        frames += HeadlessDriver(engine).Run(1e9);
        gameSeconds += Time::time();
        if (!player.Done()) state.SkipWithError("the player did not finish its levels");
    }
    Log::RemoveSink(sink);
    Log::SetEchoToStderr(true);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(levels) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["game s/level"] = gameSeconds / (static_cast<double>(levels) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AutoplayLevels)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
