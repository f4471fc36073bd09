// What the simulated services cost the main thread: a frame with nothing due, an answer
// handed over by the SDK thread, an analytics event and its batch.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Platform/App/Engine.h"
#include "Platform/Core/MainThreadQueue.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/LocalAnalytics.h"
#include "Platform/Services/SdkCallbackThread.h"
#include "Platform/Services/Services.h"

namespace {
namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "tl_services_bench_XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Step 2 of a frame in which no answer is due: what every frame pays.
void BM_BeginFrameNothingDue(benchmark::State& state) {
    Engine engine;  // the services are the engine's
    Services::UseSimulated();
    for (auto _ : state) Services::BeginFrame();
}
BENCHMARK(BM_BeginFrameNothingDue);

// One answer: scheduled, released to the worker, posted back and run on the main thread.
void BM_AnswerRoundTrip(benchmark::State& state) {
    Engine engine;  // the main-thread queue is the engine's
    SdkCallbackThread thread;
    int handled = 0;
    for (auto _ : state) {
        thread.Schedule(0, [&handled] { MainThreadQueue::Post([&handled] { ++handled; }); });
        thread.AdvanceTo(0);
        MainThreadQueue::RunPending();
    }
    benchmark::DoNotOptimize(handled);
}
BENCHMARK(BM_AnswerRoundTrip);

// One event handed over and its frame's batch given to the writer (the disk is the writer's).
void BM_AnalyticsEventAndBatch(benchmark::State& state) {
    Engine engine;  // the events are stamped with its clock
    Folder folder;
    LocalAnalytics analytics({.file = folder.path / "analytics.jsonl"});
    int64_t n = 0;
    for (auto _ : state) {
        analytics.NewProgressionEvent(ProgressionStatus::Start, "Level", std::to_string(n++ % 500));
        analytics.SubmitBatch();
    }
    analytics.Flush();
}
BENCHMARK(BM_AnalyticsEventAndBatch);

// Flush at quit with a frame's worth of events still waiting.
void BM_FlushAtQuit(benchmark::State& state) {
    Engine engine;
    Folder folder;
    LocalAnalytics analytics({.file = folder.path / "analytics.jsonl"});
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            analytics.NewProgressionEvent(ProgressionStatus::Complete, "Level", "12");
        analytics.Flush();
    }
}
BENCHMARK(BM_FlushAtQuit);
}  // namespace

BENCHMARK_MAIN();
