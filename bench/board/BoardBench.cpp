// A frame of the level scene with a ten-screw board while a four-nut move is in flight.
#include <benchmark/benchmark.h>

#include "Platform/App/Engine.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Input/Camera.h"
#include "Platform/Input/Collider.h"
#include "Platform/Input/Input.h"
#include "Scenes/GameScenes.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "bench/Support/AllocCounter.h"

namespace {

void Press(SingleScrew* screw) {
    Vector3 p = Camera::main()->WorldToScreenPoint(screw->GetComponent<Collider>()->WorldCenter());
    Input::InjectPress({p.x, p.y});
}

void BM_BoardFrameWithFourNutMove(benchmark::State& state) {
    Engine engine;
    std::string error;
    auto assets = GameAssets::Load(std::string(THREADLOCK_SOURCE_DIR) + "/Assets", {}, error);
    if (!assets) {
        state.SkipWithError(error.c_str());
        return;
    }
    LevelDataSo level;
    level.name = "Bench";
    for (int i = 0; i < 10; ++i) {
        SingleScrewData d;
        d.id = i;
        // Screws 0 and 1 hold five, so four of one colour never complete them and the nuts
        // can go back and forth; the rest are full and mixed.
        d.maxCapacity = i < 2 ? 5 : 4;
        if (i == 0)
            d.nutLevelList = std::vector<int32_t>{2, 2, 2, 2};
        else if (i == 1)
            d.nutLevelList = std::vector<int32_t>{};
        else
            d.nutLevelList = std::vector<int32_t>{i % 6, (i + 1) % 6, (i + 3) % 6, (i + 4) % 6};
        d.screwPosition = {-2.0f + static_cast<float>(i % 5), 0, i < 5 ? 1.0f : -1.0f};
        level.screwControllerData.allScrewDataList.push_back(d);
    }
    level.screwControllerData.emptyScrewCount = 1;
    assets->pack.levelDatas = {level};
    assets->pack.secondaryLevelDatas = {level};
    auto content = RegisterGameScenes(engine, std::move(assets));
    engine.Boot(1);
    engine.RunFrames(120);
    SharedAssets::Get<LevelEventSo>().InvokeOnLevelStarted();
    engine.RunFrame();
    auto& screws = ScrewController::Instance->allScrewList;
    int from = 0, to = 1;
    int frameInMove = 1000;
    long long allocations = 0, frames = 0, moves = 0, starts = 0;
    for (auto _ : state) {
        if (frameInMove >= 60) {
            // Start the next move, untimed: select, let the nut rise, then move all four.
            state.PauseTiming();
            Press(screws[static_cast<size_t>(from)]);
            engine.RunFrames(20);
            Press(screws[static_cast<size_t>(to)]);
            engine.RunFrame();
            if (screws[static_cast<size_t>(to)]->Nuts().size() == 4) ++moves;
            std::swap(from, to);
            frameInMove = 0;
            ++starts;
            state.ResumeTiming();
        }
        long long before = AllocationCount();
        engine.RunFrame();
        allocations += AllocationCount() - before;
        ++frames;
        ++frameInMove;
    }
    // Every move started must have carried all four nuts, or the frames timed were idle.
    if (moves != starts) state.SkipWithError("a move did not carry its four nuts");
    state.counters["moves"] = benchmark::Counter(static_cast<double>(moves));
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_BoardFrameWithFourNutMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
