// What the store costs the main thread per frame, and how long a durable write takes.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Platform/Store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "tl_store_bench_XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The game's own keys, plus `extra` more.
void Fill(KeyValueStore& store, int extra) {
    store.SetInt("Level", 12);
    store.SetFloat("Money", 1234.0f);
    store.SetInt("HapticStatus", 1);
    for (int i = 0; i < extra; ++i) store.SetInt("key" + std::to_string(i), i);
}

void BM_GetAndSet(benchmark::State& state) {
    KeyValueStore store;  // memory only: no disk at all
    Fill(store, 0);
    float money = 0;
    for (auto _ : state) {
        money = store.GetFloat("Money") + 1.0f;
        store.SetFloat("Money", money);
    }
    benchmark::DoNotOptimize(money);
}
BENCHMARK(BM_GetAndSet);

// A change in every frame: the main thread's share is encoding and queuing a snapshot.
void BM_EndOfFrameWithAChange(benchmark::State& state) {
    Folder folder;
    KeyValueStore store;
    store.Open(folder.path);
    Fill(store, static_cast<int>(state.range(0)));
    int level = 0;
    for (auto _ : state) {
        store.SetInt("Level", ++level);
        store.EndOfFrame();
    }
    store.Flush();  // after the timed loop
    KeyValueStore::Stats stats = store.GetStats();
    state.counters["written"] = stats.filesWritten;
    state.counters["submitted"] = stats.snapshotsSubmitted;
}
BENCHMARK(BM_EndOfFrameWithAChange)->Arg(0)->Arg(100);

void BM_EndOfFrameUnchanged(benchmark::State& state) {
    Folder folder;
    KeyValueStore store;
    store.Open(folder.path);
    Fill(store, 0);
    store.Flush();
    for (auto _ : state) store.EndOfFrame();
}
BENCHMARK(BM_EndOfFrameUnchanged);

// A change written all the way to disk: backup, file, syncs and renames.
void BM_FlushedWrite(benchmark::State& state) {
    Folder folder;
    KeyValueStore store;
    store.Open(folder.path);
    Fill(store, 0);
    int level = 0;
    for (auto _ : state) {
        store.SetInt("Level", ++level);
        store.Flush();
    }
}
BENCHMARK(BM_FlushedWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
