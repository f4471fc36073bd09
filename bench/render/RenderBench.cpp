// The level scene drawn by the GL ES renderer on SDL's offscreen driver at 540 x 960 (Mesa's
// software renderer here): the time of a frame, and the time from nothing to the first frame.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "Platform/App/Engine.h"
#include "Platform/App/OffscreenDriver.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Scenes/GameScenes.h"
#include "Scripts/Nuts/SingleNut.h"

namespace {
// What the game ships (tools/bake): the level pack in one file, the font's baked atlas.
const std::string Assets = GameAssets::DefaultAssetsDir().string();
const RenderConfig Render{.font = GameAssets::Font(Assets)};

// The game booted on level 10 and run for five seconds, drawn offscreen with the given
// multisampling: six colours on the board, its nuts in place, the start screen over it.
struct BootedLevel {
    Engine engine;
    OffscreenDriver driver;
    std::unique_ptr<GameContent> content;

    explicit BootedLevel(int samples) : driver(engine, {.samples = samples, .render = Render}) {}
    // False, and the benchmark skipped with the reason, when the assets or the frame can't be
    // had.
    bool Boot(benchmark::State& state) {
        std::string error;
        auto assets = GameAssets::Load(Assets, {}, error);
        if (!assets || !driver.Init(error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        PlayerPrefs::SetInt("Level", 10);
        content = RegisterGameScenes(engine, std::move(assets));
        engine.Boot(0);
        driver.RunUntil(5.0);
        return true;
    }
};

// A level with its interface up. Argument 0: the multisampling (0 or 4); argument 1: 0 to
// draw only, 1 to run the engine's frame too, 2 to also move a nut every frame (so the shadow
// map is redrawn, as during a move).
void BM_LevelSceneFrame(benchmark::State& state) {
    BootedLevel level(static_cast<int>(state.range(0)));
    if (!level.Boot(state)) return;
    Engine& engine = level.engine;
    const bool step = state.range(1) != 0;
    Transform* moving = nullptr;
    if (state.range(1) == 2)
        for (GameObject* obj : World::AllObjects())
            if (obj->GetComponent<SingleNut>()) moving = &obj->transform;
    float nudge = 0.01f;
    for (auto _ : state) {
        if (step) engine.RunFrame(Time::FixedStepNs);
        if (moving) moving->SetPosition(moving->Position() + Vector3(nudge = -nudge, 0, 0));
        level.driver.RenderNow();
    }
    state.counters["draw_calls"] = level.driver.Renderer().DrawCallsLastFrame();
}
// The CPU column is the whole process's: on the software renderer that is all the work of the
// frame, on every rasterizer thread, and it holds steadier than the wall time on a busy machine.
BENCHMARK(BM_LevelSceneFrame)
    ->ArgsProduct({{0, 4}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The start screen at rest, as the window draws it: the board still, the call to start
// bouncing, one engine frame and one picture an iteration. Argument 0: the multisampling (0
// or 4); argument 1: 0 to draw everything every frame (Render); 1 to draw what changed
// (RenderChanged) on a screen whose picture is not known, so the board's kept picture is laid
// under the whole interface; 2 the same on a screen that keeps its pixels (ScreenAge 1, as the
// window's offscreen surface and the page's canvas), so only the moving label is drawn again.
void BM_StartScreenFrame(benchmark::State& state) {
    BootedLevel level(static_cast<int>(state.range(0)));
    if (!level.Boot(state)) return;
    Engine& engine = level.engine;
    GlesRenderer& renderer = level.driver.Renderer();
    const bool changedOnly = state.range(1) != 0;
    const int screenAge = state.range(1) == 2 ? 1 : 0;
    int64_t drawn = 0;
    for (auto _ : state) {
        engine.RunFrame(Time::FixedStepNs);
        renderer.NewFrame(Screen::width(), Screen::height());
        renderer.ScreenAge(screenAge);
        if (changedOnly)
            drawn += renderer.RenderChanged();
        else
            renderer.Render(), ++drawn;
        glFinish();
    }
    state.counters["drawn"] =
        benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = renderer.DrawCallsLastFrame();
}
BENCHMARK(BM_StartScreenFrame)
    ->ArgsProduct({{0, 4}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// From the program's start (engine, assets, scenes, window, context, renderer) to the first
// frame drawn and finished.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        {
            Engine engine;
            std::string error;
            auto assets = GameAssets::Load(Assets, {}, error);
            OffscreenDriver driver(engine, {.render = Render});
            if (!assets || !driver.Init(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            auto content = RegisterGameScenes(engine, std::move(assets));
            engine.Boot(0);
            engine.RunFrame(Time::FixedStepNs);
            driver.RenderNow();
            driver.Window().Swap();
            state.PauseTiming();  // the teardown is not part of it
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
