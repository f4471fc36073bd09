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
//
// Large boards (13 and 14 screws, one or two spares, stacks full or spread), drawn from fixed
// seeds and sorted once by what the solver proves of them; time per board:
//   BM_Large_FirstAnswer       winnable ones, solved as `solve` does (any win: the depth-first
//                              searches, the weighted one after 15,000 expansions); counters:
//                              the mean and the slowest board
//   BM_Large_FirstAnswer_AStar the same by the library's default search (A*, then weighted),
//                              as the game's check and the validation run it
//   BM_Large_Shortest          winnable ones, a proved shortest win (--shortest)
//   BM_Large_ProveUnwinnable   ones with no win, proved so as `solve` does (any win)
//     _AStar                   the same by the library's default search
//   BM_LargeMore_FirstAnswer   a hundred more winnable boards of the same sizes, from other
//                              seeds (5000 on), none of which the move order was chosen on;
//     _AStar                   the same by the library's default search
//   BM_Fresh_FirstAnswer       a thousand winnable boards of the same sizes from seeds fixed
//                              before the any-win search was tuned and never tuned on
//   BM_Fresh_ProveUnwinnable   the draws among them with no win, proved so
//   (every per-board row: mean_board_ms and slowest_board_ms, each board's fastest run)
//   BM_LargeSearch_Warm/_Cold  a million-state shortest search, again on one thread (warm)
//                              or each on a fresh thread after the heap is handed back
//                              (cold); counter: bytes held per state
//   BM_NoMovesLeftCheck        the game's check after a move, on the largest shipped board,
//                              as the game runs it: 1,500 states a frame; /0 a position
//                              after a losing move (the notice), /1 the board as it starts
//                              (a win found); counters: frames until the answer, the time
//                              from the move to it at 60 frames a second, the slowest slice
//   BM_LoadShippedPack         every level record of the designers' pack.json read and
//                              checked, as the game did at start (/0), and of the pack.bin the
//                              build makes of it, as the game does now (/1)
//   BM_Tool_StartUp            `threadlock-levels --help` as a process, wall time
//   BM_Tool_SolveSmallBoard    `threadlock-levels solve Level_000.json --json`, wall time

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "Levels/LevelGenerator.h"
#include "Levels/LevelSolver.h"
#include "Scripts/Data/Level System/LevelDataFile.h"
#include "Scripts/Data/Level System/LevelRecordBoard.h"

extern char** environ;

namespace {

LevelBoard GeneratedBoard(const LevelSize& size, uint64_t seed) {
    LevelGenerator generator(seed);
    generator.candidates = 1;
    auto made = generator.Generate(size, 0.5, 0);
    return made ? made->board : LevelBoard{};
}

template <class Solver>
void StatesPerSecond(benchmark::State& state, Solver solve) {
    // Proving a shortest win on this board walks over a million states.
    const LevelBoard board = GeneratedBoard({14, 6, 4, 2}, 1);
    uint64_t states = 0, generated = 0;
    for (auto _ : state) {
        SolveResult r = solve(board, SolveLimits{.maxStates = static_cast<uint64_t>(state.range(0)),
                                                 .shortest = true});
        states += r.states;
        generated += r.generated;
        benchmark::DoNotOptimize(r.states);
    }
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["moves_tried/s"] =
        benchmark::Counter(static_cast<double>(generated), benchmark::Counter::kIsRate);
}

void BM_SolverStatesPerSecond(benchmark::State& state) {
    StatesPerSecond(state,
                    [](const LevelBoard& b, SolveLimits l) { return LevelSolver::Solve(b, l); });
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
    auto pack =
        LevelDataFile::LoadPack(std::filesystem::path(THREADLOCK_SOURCE_DIR) / "Assets" / "Levels");
    if (!pack) {
        error = pack.Error();
        return {};
    }
    std::vector<std::pair<std::string, LevelBoard>> boards;
    for (const auto* list : {&pack.Value().levelDatas, &pack.Value().secondaryLevelDatas})
        for (const LevelDataSo& level : *list)
            boards.emplace_back(level.name, LevelRecordBoard::ToBoard(level.screwControllerData));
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
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["moves_tried/s"] =
        benchmark::Counter(static_cast<double>(generated), benchmark::Counter::kIsRate);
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
        for (size_t i = 0; i < secondary.size(); ++i)
            made += generator.Generate(secondary[i], 1'000'000 + i).has_value();
        if (made != 100) state.SkipWithError("a level could not be generated");
    }
}
BENCHMARK(BM_GeneratePack100)->Unit(benchmark::kSecond)->Iterations(1);

// The moves by id from the board win it, each one allowed as the game plays it.
bool Wins(LevelBoard board, const std::vector<LevelMove>& moves) {
    for (const LevelMove& m : moves) {
        LevelMove copy{m.from, m.to, 0};
        if (board.IsWon() || !board.ApplyById(copy) || copy.nuts != m.nuts) return false;
    }
    return board.IsWon();
}

struct LargeSet {
    std::vector<LevelBoard> winnable, unwinnable;
};

const LargeSet& LargeBoards() {
    static const LargeSet set = [] {
        LargeSet s;
        const LevelSize sizes[] = {{13, 6, 4, 2},       {14, 6, 4, 2}, {13, 6, 4, 1, true},
                                   {14, 6, 4, 1, true}, {13, 6, 4, 1}, {14, 6, 4, 1}};
        constexpr size_t Each = 12;
        for (uint64_t seed = 1;
             seed < 2000 && (s.winnable.size() < Each || s.unwinnable.size() < Each); ++seed) {
            auto drawn = LevelGenerator::Draw(sizes[seed % std::size(sizes)], seed);
            if (!drawn) continue;
            LevelBoard board = *drawn;
            const SolveResult r = LevelSolver::Solve(board, {.maxStates = 4'000'000});
            auto& list = r.status == SolveStatus::Winnable ? s.winnable : s.unwinnable;
            if (r.status != SolveStatus::Unknown && list.size() < Each)
                list.push_back(std::move(board));
        }
        return s;
    }();
    return set;
}

void SolveEach(benchmark::State& state, const std::vector<LevelBoard>& boards, SolveLimits limits,
               SolveStatus expected) {
    if (boards.empty()) {
        state.SkipWithError("no board of the kind");
        return;
    }
    uint64_t states = 0;
    // Each board's fastest solve over the runs: the slowest board's is its worst figure, with
    // the scheduler's interruptions left out.
    std::vector<double> fastest(boards.size(), 1e9);
    for (auto _ : state)
        for (size_t b = 0; b < boards.size(); ++b) {
            const auto t0 = std::chrono::steady_clock::now();
            const SolveResult r = LevelSolver::Solve(boards[b], limits);
            fastest[b] = std::min(
                fastest[b],
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            if (r.status != expected) state.SkipWithError("a board's answer changed");
            if (r.status == SolveStatus::Winnable && !Wins(boards[b], r.moves))
                state.SkipWithError("a board's moves do not win it");
            states += r.states;
        }
    double sum = 0;
    for (double t : fastest) sum += t;
    state.counters["mean_board_ms"] = 1000 * sum / static_cast<double>(boards.size());
    state.counters["slowest_board_ms"] = 1000 * *std::max_element(fastest.begin(), fastest.end());
    state.counters["boards"] = static_cast<double>(boards.size());
    state.counters["s/board"] = benchmark::Counter(
        static_cast<double>(boards.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["states/board"] =
        static_cast<double>(states) / static_cast<double>(boards.size() * state.iterations());
}

void BM_Large_FirstAnswer(benchmark::State& state) {
    SolveEach(state, LargeBoards().winnable, {.anyWin = true}, SolveStatus::Winnable);
}
BENCHMARK(BM_Large_FirstAnswer)->Unit(benchmark::kMillisecond);

void BM_Large_FirstAnswer_AStar(benchmark::State& state) {
    SolveEach(state, LargeBoards().winnable, {}, SolveStatus::Winnable);
}
BENCHMARK(BM_Large_FirstAnswer_AStar)->Unit(benchmark::kMillisecond);

// A hundred winnable boards of the large sizes drawn from seeds 5000 on (winnable as the
// default search finds within 400,000 states).
const std::vector<LevelBoard>& MoreLargeWinnable() {
    static const std::vector<LevelBoard> boards = [] {
        std::vector<LevelBoard> out;
        const LevelSize sizes[] = {{13, 6, 4, 2},       {14, 6, 4, 2}, {13, 6, 4, 1, true},
                                   {14, 6, 4, 1, true}, {13, 6, 4, 1}, {14, 6, 4, 1}};
        for (uint64_t seed = 5000; seed < 7000 && out.size() < 100; ++seed) {
            auto drawn = LevelGenerator::Draw(sizes[seed % std::size(sizes)], seed);
            if (drawn &&
                LevelSolver::Solve(*drawn, {.maxStates = 400'000}).status == SolveStatus::Winnable)
                out.push_back(*drawn);
        }
        return out;
    }();
    return boards;
}

void BM_LargeMore_FirstAnswer(benchmark::State& state) {
    SolveEach(state, MoreLargeWinnable(), {.anyWin = true}, SolveStatus::Winnable);
}
BENCHMARK(BM_LargeMore_FirstAnswer)->Unit(benchmark::kMillisecond);

void BM_LargeMore_FirstAnswer_AStar(benchmark::State& state) {
    SolveEach(state, MoreLargeWinnable(), {}, SolveStatus::Winnable);
}
BENCHMARK(BM_LargeMore_FirstAnswer_AStar)->Unit(benchmark::kMillisecond);

// A thousand winnable boards of the large sizes, and the boards of the same draws that have no
// win, for figures that must hold on boards nothing was tuned on: board i is drawn from seed
// 280,300,000 + i at the size i % 6, the seeds fixed before any search setting was tried and
// never used to choose one. Each draw is settled by the any-win search with room for ten million
// states, which settles every one of them.
struct FreshSet {
    std::vector<LevelBoard> winnable, unwinnable;
    size_t unsettled = 0;
};

const FreshSet& FreshBoards() {
    static const FreshSet set = [] {
        FreshSet s;
        constexpr uint64_t FirstSeed = 280'300'000;
        const LevelSize sizes[] = {{13, 6, 4, 2},       {14, 6, 4, 2}, {13, 6, 4, 1, true},
                                   {14, 6, 4, 1, true}, {13, 6, 4, 1}, {14, 6, 4, 1}};
        for (uint64_t i = 0; s.winnable.size() < 1000; ++i) {
            auto drawn = LevelGenerator::Draw(sizes[i % std::size(sizes)], FirstSeed + i);
            if (!drawn) continue;
            const SolveResult r =
                LevelSolver::Solve(*drawn, {.maxStates = 10'000'000, .anyWin = true});
            if (r.status == SolveStatus::Winnable)
                s.winnable.push_back(std::move(*drawn));
            else if (r.status == SolveStatus::NotWinnable)
                s.unwinnable.push_back(std::move(*drawn));
            else
                ++s.unsettled;
        }
        return s;
    }();
    return set;
}

void BM_Fresh_FirstAnswer(benchmark::State& state) {
    if (FreshBoards().unsettled > 0) state.SkipWithError("a fresh board was not settled");
    SolveEach(state, FreshBoards().winnable, {.anyWin = true}, SolveStatus::Winnable);
}
BENCHMARK(BM_Fresh_FirstAnswer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Fresh_ProveUnwinnable(benchmark::State& state) {
    SolveEach(state, FreshBoards().unwinnable, {.anyWin = true}, SolveStatus::NotWinnable);
}
BENCHMARK(BM_Fresh_ProveUnwinnable)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Large_Shortest(benchmark::State& state) {
    SolveEach(state, LargeBoards().winnable, {.shortest = true}, SolveStatus::Winnable);
}
BENCHMARK(BM_Large_Shortest)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Large_ProveUnwinnable(benchmark::State& state) {
    SolveEach(state, LargeBoards().unwinnable, {.anyWin = true}, SolveStatus::NotWinnable);
}
BENCHMARK(BM_Large_ProveUnwinnable)->Unit(benchmark::kMillisecond);

void BM_Large_ProveUnwinnable_AStar(benchmark::State& state) {
    SolveEach(state, LargeBoards().unwinnable, {}, SolveStatus::NotWinnable);
}
BENCHMARK(BM_Large_ProveUnwinnable_AStar)->Unit(benchmark::kMillisecond);

SolveResult MillionStateSearch() {
    static const LevelBoard board = GeneratedBoard({14, 6, 4, 2}, 1);
    return LevelSolver::Solve(board, {.maxStates = 1'000'000, .shortest = true});
}

void LargeSearch(benchmark::State& state, bool cold) {
    SolveResult last;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            malloc_trim(0);
            state.ResumeTiming();
            std::thread([&] { last = MillionStateSearch(); }).join();
        } else {
            last = MillionStateSearch();
        }
    }
    state.counters["states"] = static_cast<double>(last.states);
    state.counters["bytes/state"] =
        static_cast<double>(last.bytes) / static_cast<double>(last.states);
}
void BM_LargeSearch_Warm(benchmark::State& state) {
    LargeSearch(state, false);
}
void BM_LargeSearch_Cold(benchmark::State& state) {
    LargeSearch(state, true);
}
BENCHMARK(BM_LargeSearch_Warm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LargeSearch_Cold)->Unit(benchmark::kMillisecond)->Iterations(3);

// The shipped board with the most screws (of those, the one whose solve takes most states),
// and a position reached from it by random moves that can no longer be won.
struct CheckBoards {
    std::string name;
    LevelBoard start, lost;
};
const CheckBoards& LargestShippedBoard() {
    static const CheckBoards boards = [] {
        CheckBoards out;
        std::string error;
        size_t screws = 0;
        uint64_t states = 0;
        for (const auto& [name, board] : ShippedBoards(error)) {
            const uint64_t s = board.screws.size() >= screws ? LevelSolver::Solve(board).states : 0;
            if (board.screws.size() > screws || (board.screws.size() == screws && s > states)) {
                screws = board.screws.size();
                states = s;
                out.name = name;
                out.start = board;
            }
        }
        std::mt19937_64 random(1);
        for (int playout = 0; playout < 500 && out.lost.screws.empty(); ++playout) {
            LevelBoard b = out.start;
            for (int move = 0; move < 60 && !b.IsWon(); ++move) {
                std::vector<std::pair<size_t, size_t>> legal;
                for (size_t a = 0; a < b.screws.size(); ++a)
                    for (size_t t = 0; t < b.screws.size(); ++t)
                        if (a != t && b.MovableCount(a, t) > 0) legal.emplace_back(a, t);
                if (legal.empty()) break;
                const auto [from, to] = legal[random() % legal.size()];
                b.Apply(from, to);
                if (LevelSolver::Solve(b, {.maxStates = 400'000}).status ==
                    SolveStatus::NotWinnable) {
                    out.lost = b;
                    break;
                }
            }
        }
        return out;
    }();
    return boards;
}

void BM_NoMovesLeftCheck(benchmark::State& state) {
    const CheckBoards& boards = LargestShippedBoard();
    const LevelBoard& board = state.range(0) == 0 ? boards.lost : boards.start;
    if (board.screws.empty()) {
        state.SkipWithError("no such position found");
        return;
    }
    state.SetLabel(boards.name);
    int frames = 0;
    uint64_t states = 0;
    // The slowest slice of each run; the median of those, since on a shared machine the
    // single slowest of all runs is whichever one the scheduler interrupted.
    std::vector<double> slowest;
    for (auto _ : state) {
        LevelSearch search(board, {.maxStates = 400'000});
        frames = 0;
        double worst = 0;
        for (bool done = false; !done; ++frames) {
            const auto t0 = std::chrono::steady_clock::now();
            done = search.Step(1500);
            worst = std::max(worst, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - t0)
                                        .count());
        }
        slowest.push_back(worst);
        states = search.Result().states;
    }
    std::sort(slowest.begin(), slowest.end());
    state.counters["frames"] = frames;
    state.counters["move_to_answer_ms"] = frames * 1000.0 / 60.0;
    state.counters["slowest_slice_ms"] = slowest.empty() ? 0 : slowest[slowest.size() / 2];
    state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(BM_NoMovesLeftCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadShippedPack(benchmark::State& state) {
    const std::filesystem::path folder =
        state.range(0) ? std::filesystem::path(THREADLOCK_SHIPPED_ASSETS) / "Levels"
                       : std::filesystem::path(THREADLOCK_SOURCE_DIR) / "Assets" / "Levels";
    size_t levels = 0;
    for (auto _ : state) {
        auto pack = LevelDataFile::LoadPack(folder);
        if (!pack) {
            state.SkipWithError(pack.Error().c_str());
            return;
        }
        levels = pack.Value().levelDatas.size() + pack.Value().secondaryLevelDatas.size();
        benchmark::DoNotOptimize(levels);
    }
    state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_LoadShippedPack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Runs the level tool with these arguments, its output thrown away; false when it failed.
bool RunTool(std::vector<std::string> args) {
    args.insert(args.begin(), THREADLOCK_LEVELS_TOOL);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void BM_Tool_StartUp(benchmark::State& state) {
    for (auto _ : state)
        if (!RunTool({"--help"})) state.SkipWithError("threadlock-levels --help failed");
}
BENCHMARK(BM_Tool_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Tool_SolveSmallBoard(benchmark::State& state) {
    const std::string level =
        std::string(THREADLOCK_SOURCE_DIR) + "/Assets/Levels/Main/Level_000.json";
    for (auto _ : state)
        if (!RunTool({"solve", level, "--json"}))
            state.SkipWithError("threadlock-levels solve failed");
}
BENCHMARK(BM_Tool_SolveSmallBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
