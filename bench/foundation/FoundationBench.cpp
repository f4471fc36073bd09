// The engine core's hot paths: a channel raise, a task resume, an idle frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Tasks/Task.h"
#include "Scripts/Data/LevelEventSo.h"
#include "bench/Support/AllocCounter.h"

namespace {

struct Sub {
    int sum = 0;
    // DoNotOptimize makes the compiler treat the sum as used, so the addition stays in the
    // measured handler.
    void OnCompleted(int v) { benchmark::DoNotOptimize(sum += v); }
};

void BM_EventRaise4Subscribers(benchmark::State& state) {
    Engine engine;
    auto& ch = SharedAssets::Get<LevelEventSo>();
    Sub subs[4];
    // Declared after subs, so the subscriptions are destroyed while the objects they point to
    // still exist.
    std::vector<Subscription> heard;
    for (auto& s : subs) heard.push_back(ch.OnLevelCompleted.Subscribe<&Sub::OnCompleted>(&s));
    // Read after subscribing, so the growth of the vector and the setup of the channel stay out of
    // allocs/raise.
    long long before = AllocationCount();
    for (auto _ : state) ch.InvokeOnLevelCompleted(1);
    state.counters["allocs/raise"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before) / state.iterations());
    // kIsRate divides the count by the elapsed time and kInvert flips it to time per call: 1,000
    // raises in 8 us make 4,000 calls, reported as 2n.
    state.counters["ns/subscriber"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 4,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EventRaise4Subscribers);

// Loops without end, adding one per resume; the counter it points to must outlive its last resume.
Task WaitEveryFrame(long long* resumes) {
    for (;;) {
        co_await WaitFrames(1);
        ++*resumes;
    }
}

// N tasks each resumed once per frame: time per iteration / N is the cost of one resume.
void BM_CoroutineResume(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    long long resumes = 0;
    for (int i = 0; i < n; ++i) Tasks::StartFree(WaitEveryFrame(&resumes));
    Time::BeginFrame(Time::FixedStepNs);
    Tasks::ResumeDue();  // warm: lists reach their steady size
    long long before = AllocationCount();
    for (auto _ : state) {
        // Stepping the clock and the task list by hand, without RunFrame, keeps the rest of a
        // frame out of the timing.
        Time::BeginFrame(Time::FixedStepNs);
        Tasks::ResumeDue();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before) / state.iterations());
    state.counters["ns/resume"] = benchmark::Counter(
        static_cast<double>(resumes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CoroutineResume)->Arg(1000);

class Idle : public Component {};
// Differs from Idle only in overriding Update, so comparing the two runs shows what 1,000 Update
// calls add to a frame.
class EmptyUpdate : public Component {
public:
    void Update() override { benchmark::ClobberMemory(); }
};

template <class C>
void BM_Frame1000Components(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) GameObject::Create("obj")->AddComponent<C>();
    // A few routines waiting and resuming, as a level scene has.
    long long resumes = 0;
    for (int i = 0; i < 8; ++i) Tasks::StartFree(WaitEveryFrame(&resumes));
    // These frames run before the allocation count is read, so what they allocate is not charged
    // to allocs/frame.
    engine.RunFrames(3);
    long long before = AllocationCount();
    for (auto _ : state) engine.RunFrame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before) / state.iterations());
}
BENCHMARK(BM_Frame1000Components<Idle>)->Name("BM_EmptyFrame1000IdleComponents");
BENCHMARK(BM_Frame1000Components<EmptyUpdate>)->Name("BM_Frame1000EmptyUpdates");

}  // namespace

BENCHMARK_MAIN();
