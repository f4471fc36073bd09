// The tween library's hot paths: advancing many value tweens a frame (against tweeny doing
// the same work), making a tween, and a 14-leg looping sequence like the reward meter's.
// Every case counts heap allocations through the replaced global operator new.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UITweens.h"
#include "bench/Support/AllocCounter.h"

namespace {

// Long enough never to finish while the benchmark runs.
constexpr float kSeconds = 10000.0f;
constexpr int kStepMs = 16;

void Report(benchmark::State& state, double tweensPerIteration, long long allocations,
            const char* allocName) {
    state.counters["ns/tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * tweensPerIteration,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters[allocName] = benchmark::Counter(static_cast<double>(allocations) /
                                                   static_cast<double>(state.iterations()));
}

// N value tweens, each handing its value to its own slot, advanced once per iteration.
void BM_TweenUpdate(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float* slot = &values[static_cast<size_t>(i)];
        Tweens::Value(0.0f, 1.0f, kSeconds, [slot](float v) { *slot = v; });
    }
    Time::BeginFrame(Time::FixedStepNs);
    Tweens::Update();  // the first advance takes the start values
    const long long before = AllocationCount();
    for (auto _ : state) {
        Time::BeginFrame(Time::FixedStepNs);
        Tweens::Update();
        benchmark::DoNotOptimize(values.data());
    }
    Report(state, n, AllocationCount() - before, "allocs/frame");
}
BENCHMARK(BM_TweenUpdate)->Arg(10000)->Arg(100000);

// The same tweens in tweeny: out-quad from 0 to 1, stepped by 16 ms, value stored.
void BM_TweenyUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(n));
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        tweens.push_back(tweeny::from(0.0f)
                             .to(1.0f)
                             .during(static_cast<uint32_t>(kSeconds * 1000))
                             .via(tweeny::easing::quadraticOut));
    const long long before = AllocationCount();
    for (auto _ : state) {
        for (size_t i = 0; i < tweens.size(); ++i) values[i] = tweens[i].step(kStepMs);
        benchmark::DoNotOptimize(values.data());
    }
    Report(state, n, AllocationCount() - before, "allocs/frame");
}
BENCHMARK(BM_TweenyUpdate)->Arg(10000)->Arg(100000);

// Making value tweens (timed), then advancing and releasing them (not timed, but their
// allocations count): what one short-lived tween costs once the pools are warm.
void BM_TweenCreate(benchmark::State& state) {
    Engine engine;
    constexpr int kBatch = 1000;
    float sink = 0;
    float* slot = &sink;
    auto batch = [&] {
        for (int i = 0; i < kBatch; ++i)
            Tweens::Value(0.0f, 1.0f, 0.25f, [slot](float v) { *slot = v; });
    };
    auto advanceAndRelease = [] {
        Time::BeginFrame(Time::FixedStepNs);
        Tweens::Update();
        Tweens::KillAll();
    };
    batch();
    advanceAndRelease();  // warm: the pools reach a batch's size
    const long long before = AllocationCount();
    for (auto _ : state) {
        batch();
        state.PauseTiming();
        advanceAndRelease();
        state.ResumeTiming();
    }
    // Read before the counters are set: adding one to the map allocates.
    const long long allocations = AllocationCount() - before;
    benchmark::DoNotOptimize(sink);
    state.counters["ns/tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBatch,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/tween"] = benchmark::Counter(
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kBatch));
}
BENCHMARK(BM_TweenCreate);

// N reward meters: each an arrow sweeping 14 legs (each with its completion callback) in
// an endlessly restarting sequence; one iteration is one frame.
void BM_Sequence14Legs(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<int> multipliers(static_cast<size_t>(n), 2);
    const float stops[14] = {10, 20, 30, 40, 50, 60, 70, 60, 50, 40, 30, 20, 10, 0};
    for (int m = 0; m < n; ++m) {
        auto* arrow = GameObject::Create("arrow")->AddComponent<RectTransform>();
        Sequence seq = Tweens::NewSequence();
        int* multiplier = &multipliers[static_cast<size_t>(m)];
        for (int leg = 0; leg < 14; ++leg)
            seq.Append(Tweens::AnchorPosX(*arrow, stops[leg], 0.25f)
                           .SetEase(Ease::Linear)
                           .OnComplete([multiplier, leg] {
                               *multiplier = 2 + (leg < 7 ? leg : 13 - leg) % 4;
                           }));
        seq.SetLoops(Tween::Endless, LoopType::Restart);
    }
    Time::BeginFrame(Time::FixedStepNs);
    Tweens::Update();
    const long long before = AllocationCount();
    for (auto _ : state) {
        Time::BeginFrame(Time::FixedStepNs);
        Tweens::Update();
    }
    const long long allocations = AllocationCount() - before;
    benchmark::DoNotOptimize(multipliers.data());
    state.counters["ns/sequence"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Sequence14Legs)->Arg(1)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
