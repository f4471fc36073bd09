// Speed of the level solver and the generator.
//
//   BM_SolverStatesPerSecond   an exhaustive A* over a large state space (a shortest win
//                              asked for on a 14-screw board, capped at 100K and at 1M
//                              states); counters: distinct states per second and moves tried
//                              per second. The deeper the search, the more of its moves find
//                              states seen before, so distinct states per second fall while
//                              moves tried per second hold.
//     _Wide                    the same search in the general state form (every board)
//     _ShippedPack             every shipped level solved as validation solves it: all their
//                              states over all their time
//   BM_SolveHardestShippedLevel the shipped level whose solve takes the most states
//   BM_SolveGenerated12Screws  a generated 12-screw board, two spares
//   BM_GeneratePack100         100 levels of the shipped plans (60 main, 40 secondary)

#include <benchmark/benchmark.h>

#include "Scripts/Data/Level System/LevelDataFile.h"
#include "Levels/LevelGenerator.h"
#include "Levels/LevelSolver.h"

namespace {

LevelBoard GeneratedBoard(const LevelSize& size, uint64_t seed) {
    LevelGenerator generator(seed);
    generator.candidates = 1;
    auto made = generator.Generate(size, 0.5, 0);
    return made ? LevelBoard::FromRecord(made->level.screwControllerData) : LevelBoard{};
}

template <class Solver>
void StatesPerSecond(benchmark::State& state, Solver solve) {
    // Proving a shortest win on this board walks over a million states.
    const LevelBoard board = GeneratedBoard({14, 6, 4, 2}, 1);
    uint64_t states = 0, generated = 0;
    for (auto _ : state) {
        SolveResult r = solve(board, SolveLimits{.maxStates = static_cast<uint64_t>(state.range(0)), .shortest = true});
        states += r.states;
        generated += r.generated;
        benchmark::DoNotOptimize(r.states);
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["moves_tried/s"] = benchmark::Counter(static_cast<double>(generated), benchmark::Counter::kIsRate);
}

void BM_SolverStatesPerSecond(benchmark::State& state) {
    StatesPerSecond(state, [](const LevelBoard& b, SolveLimits l) { return LevelSolver::Solve(b, l); });
}
BENCHMARK(BM_SolverStatesPerSecond)->Unit(benchmark::kMillisecond)->Arg(100'000)->Arg(1'000'000);

void BM_SolverStatesPerSecond_Wide(benchmark::State& state) {
    StatesPerSecond(state, [](const LevelBoard& b, SolveLimits l) {
        l.compactStates = false;
        return LevelSolver::Solve(b, l);
    });
}
BENCHMARK(BM_SolverStatesPerSecond_Wide)->Unit(benchmark::kMillisecond)->Arg(1'000'000);

// Every shipped board, main levels then secondary ones, with their names; empty on error.
std::vector<std::pair<std::string, LevelBoard>> ShippedBoards(std::string& error) {
    auto pack = LevelDataFile::LoadPack(std::filesystem::path(THREADLOCK_SOURCE_DIR) / "Assets" / "Levels");
    if (!pack) {
        error = pack.Error();
        return {};
    }
    std::vector<std::pair<std::string, LevelBoard>> boards;
    for (const auto* list : {&pack.Value().levelDatas, &pack.Value().secondaryLevelDatas})
        for (const LevelDataSo& level : *list)
            boards.emplace_back(level.name, LevelBoard::FromRecord(level.screwControllerData));
    return boards;
}

void BM_SolverStatesPerSecond_ShippedPack(benchmark::State& state) {
    std::string error;
    const auto boards = ShippedBoards(error);
    if (boards.empty()) {
        state.SkipWithError(error.empty() ? "no shipped level" : error.c_str());
        return;
    }
    uint64_t states = 0, generated = 0;
    for (auto _ : state)
        for (const auto& [name, board] : boards) {
            SolveResult r = LevelSolver::Solve(board);
            states += r.states;
            generated += r.generated;
            benchmark::DoNotOptimize(r.moves.data());
        }
    state.counters["levels"] = static_cast<double>(boards.size());
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["moves_tried/s"] = benchmark::Counter(static_cast<double>(generated), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolverStatesPerSecond_ShippedPack)->Unit(benchmark::kMillisecond);

// The shipped level whose solve takes the most states, and its name; empty on error.
LevelBoard HardestShippedLevel(std::string& name, uint64_t& most, std::string& error) {
    const auto boards = ShippedBoards(error);
    LevelBoard hardest;
    most = 0;
    for (const auto& [levelName, board] : boards) {
        SolveResult r = LevelSolver::Solve(board);
        if (r.states > most) {
            most = r.states;
            hardest = board;
            name = levelName;
        }
    }
    return hardest;
}

template <class Solver>
void HardestShipped(benchmark::State& state, Solver solve) {
    std::string name, error;
    uint64_t most = 0;
    const LevelBoard hardest = HardestShippedLevel(name, most, error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetLabel(name);
    for (auto _ : state) benchmark::DoNotOptimize(solve(hardest).states);
    state.counters["states"] = static_cast<double>(most);
}

void BM_SolveHardestShippedLevel(benchmark::State& state) {
    HardestShipped(state, [](const LevelBoard& b) { return LevelSolver::Solve(b); });
}
BENCHMARK(BM_SolveHardestShippedLevel)->Unit(benchmark::kMillisecond);

void BM_SolveGenerated12Screws(benchmark::State& state) {
    const LevelBoard board = GeneratedBoard({12, 6, 4, 2}, 3);
    uint64_t states = 0;
    for (auto _ : state) {
        SolveResult r = LevelSolver::Solve(board);
        states = r.states;
        benchmark::DoNotOptimize(r.moves.data());
    }
    state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(BM_SolveGenerated12Screws)->Unit(benchmark::kMillisecond);

void BM_GeneratePack100(benchmark::State& state) {
    for (auto _ : state) {
        LevelGenerator generator(1);
        int made = 0;
        const auto main = LevelGenerator::MainPlan(60);
        const auto secondary = LevelGenerator::SecondaryPlan(40);
        for (size_t i = 0; i < main.size(); ++i) made += generator.Generate(main[i], i).has_value();
        for (size_t i = 0; i < secondary.size(); ++i) made += generator.Generate(secondary[i], 1'000'000 + i).has_value();
        if (made != 100) state.SkipWithError("a level could not be generated");
    }
}
BENCHMARK(BM_GeneratePack100)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
