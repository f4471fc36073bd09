// The built-in player through the bundled pack, in process: the whole game (scenes, board,
// screens, simulated services) at the fixed step, as `threadlock --headless --autoplay N`
// runs it, without the store file and the trace; and the "no moves left" check in the game's
// frame loop. bench/autoplay/README.md has the figures of the program itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include <fmt/format.h>

#include "Levels/LevelSolver.h"
#include "Platform/App/Engine.h"
#include "Platform/App/HeadlessDriver.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Services/Services.h"
#include "Runner/AutoPlayer.h"
#include "Runner/RunnerControls.h"
#include "Scenes/GameScenes.h"
#include "Scripts/Data/Level System/LevelRecordBoard.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"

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
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(levels) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["game s/level"] =
        gameSeconds / (static_cast<double>(levels) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AutoplayLevels)->Arg(100)->Unit(benchmark::kMillisecond);

// The "no moves left" check in the game, on the shipped main level with the most screws:
// moves that lose the board are tapped through the real input path, one every second and a
// half, and each frame's wall time is taken at the frame's Clock step. Counters: frames from
// the losing move to the notice (and that in ms at 60 frames a second), the slowest frame
// from the first move to the notice (each move is checked, most finding a win), and the
// median frame of the level.
void BM_NoMovesLeftInTheGame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    const int sink = Log::AddSink([](LogLevel, std::string_view) {});
    std::string error;
    auto probe = GameAssets::Load(std::string(THREADLOCK_SOURCE_DIR) + "/Assets", {}, error);
    if (!probe) {
        state.SkipWithError(error.c_str());
        return;
    }
    const LevelDataSo* largest = nullptr;
    for (const LevelDataSo& l : probe->pack.levelDatas)
        if (!largest || l.screwControllerData.allScrewDataList.size() >
                            largest->screwControllerData.allScrewDataList.size())
            largest = &l;
    const LevelDataSo level = *largest;
    // Random moves from the start until the board is lost, by screw ids; of twenty such
    // lines, the one whose proof takes the most states.
    std::vector<LevelMove> losing;
    uint64_t proofStates = 0;
    int lines = 0;
    std::mt19937_64 random(1);
    for (int playout = 0; playout < 2000 && lines < 20; ++playout) {
        LevelBoard b = LevelRecordBoard::ToBoard(level.screwControllerData);
        std::vector<LevelMove> made;
        for (int move = 0; move < 60 && !b.IsWon(); ++move) {
            std::vector<LevelMove> legal;
            for (size_t a = 0; a < b.screws.size(); ++a)
                for (size_t t = 0; t < b.screws.size(); ++t)
                    if (a != t && b.MovableCount(a, t) > 0)
                        legal.push_back({b.screws[a].id, b.screws[t].id, 0});
            if (legal.empty()) break;
            LevelMove m = legal[random() % legal.size()];
            b.ApplyById(m);
            made.push_back(m);
            const SolveResult r = LevelSolver::Solve(b, {.maxStates = 400'000});
            if (r.status == SolveStatus::NotWinnable) {
                if (r.states > proofStates) {
                    proofStates = r.states;
                    losing = made;
                }
                ++lines;
                break;
            }
        }
    }
    if (losing.empty()) {
        state.SkipWithError("no losing line found");
        return;
    }
    state.SetLabel(level.name +
                   fmt::format(", {} moves, proof {} states", losing.size(), proofStates));

    int64_t noticeFrames = 0;
    double slowestChecking = 0, median = 0;
    for (auto _ : state) {
        Engine engine({.seed = 1});
        auto assets = GameAssets::Load(std::string(THREADLOCK_SOURCE_DIR) + "/Assets", {}, error);
        assets->pack.levelDatas = {level};
        assets->pack.secondaryLevelDatas = {level};
        auto content = RegisterGameScenes(engine, std::move(assets));
        Services::UseSimulated({});
        int64_t frame = 0, lastMoveFrame = -1, noticeFrame = -1, startFrame = -1;
        size_t next = 0;
        bool secondTap = false;
        std::vector<double> frameMs;
        auto last = std::chrono::steady_clock::now();
        struct Flags {
            bool started = false, noticed = false;
        } flags;
        auto& levelEvents = SharedAssets::Get<LevelEventSo>();
        auto& screwEvents = SharedAssets::Get<ScrewEventSo>();
        const Subscription started =
            levelEvents.OnLevelStarted.Subscribe([&flags] { flags.started = true; });
        const Subscription noticed =
            screwEvents.OnNoMovesLeft.Subscribe([&flags] { flags.noticed = true; });
        const StepHook hook = engine.AddStepHook(FrameStep::Clock, [&] {
            const auto now = std::chrono::steady_clock::now();
            const double ms = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            ++frame;
            if (flags.started && startFrame < 0) startFrame = frame;
            if (startFrame >= 0 && frame > startFrame + 1) {
                frameMs.push_back(ms);
                // From the first move on, every move is checked (a win found, or at last none).
                if ((next > 0 || secondTap) && noticeFrame < 0)
                    slowestChecking = std::max(slowestChecking, ms);
            }
            if (flags.noticed && noticeFrame < 0) noticeFrame = frame;
            if (frame == 30) RunnerControls::TapReference({540, 960});  // the start screen
            if (startFrame < 0 || frame < startFrame + 240) return;     // the nuts appear
            if (noticeFrame >= 0 && frame > noticeFrame + 30) {
                Application::Quit();
                return;
            }
            if (next >= losing.size() || ((frame - startFrame) % 90 != 0 && !secondTap)) return;
            std::string tapError;
            if (!secondTap) {
                RunnerControls::TapScrew(losing[next].from, tapError);
                secondTap = true;
            } else {
                RunnerControls::TapScrew(losing[next].to, tapError);
                secondTap = false;
                if (++next == losing.size()) lastMoveFrame = frame;
            }
        });
        engine.Boot(0);
        HeadlessDriver(engine).Run(600);
        if (noticeFrame < 0) {
            state.SkipWithError("no notice came");
            break;
        }
        noticeFrames = noticeFrame - lastMoveFrame;
        std::sort(frameMs.begin(), frameMs.end());
        median = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
    }
    Log::RemoveSink(sink);
    Log::SetEchoToStderr(true);
    state.counters["notice_after_frames"] = static_cast<double>(noticeFrames);
    state.counters["notice_after_ms"] = static_cast<double>(noticeFrames) * 1000.0 / 60.0;
    state.counters["slowest_frame_checking_ms"] = slowestChecking;
    state.counters["median_frame_ms"] = median;
}
BENCHMARK(BM_NoMovesLeftInTheGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
