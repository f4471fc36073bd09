/*
 * Turns a calendar date into one level. The weekday picks a row of the plan, the day number seeds
 * a series of draws, and winnable boards with distinct canonical keys collect until the row's
 * count is met. Make then takes the board whose Score lies nearest the row's target, solves it
 * again for its moves, and adds the layout and the duration.
 */
#include "Levels/DailyPuzzle.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "Levels/LevelRandom.h"

namespace {

// Monday to Sunday: more screws and colours as the week goes on, partly filled stacks on
// Wednesday and Saturday, and a higher score aimed at each day (in hundredths of a move).
const DailyPlanEntry Week[7] = {
    {{6, 4, 4, 2, false}, 8, 1100, "Easy"},    {{7, 5, 4, 2, false}, 8, 1600, "Easy"},
    {{8, 6, 4, 1, true}, 8, 3000, "Medium"},   {{8, 6, 4, 1, false}, 8, 4000, "Medium"},
    {{9, 6, 4, 1, false}, 8, 4800, "Hard"},    {{10, 6, 4, 1, true}, 8, 5600, "Hard"},
    {{11, 6, 4, 1, false}, 8, 6600, "Expert"},
};

struct Candidate {
    LevelBoard board;
    std::string key;
    LevelAnalysis analysis;
    int64_t score = 0;
};

}  // namespace

const DailyPlanEntry& DailyPuzzle::PlanFor(int weekday) {
    return Week[std::clamp(weekday, 0, 6)];
}

// For example, 12 moves with 9 traps in 60 path moves, 80 in 1000 live moves and 600 dead of 3000
// states score 12 * (100 + 30 + 8) + 200 = 1856. Each share is cut to a whole number before it is
// used, and a zero count makes its share 0.
int64_t DailyPuzzle::Score(const LevelAnalysis& a) {
    if (a.shortestMoves < 0) return 0;
    // The floating-point score's weights (LevelAnalyzer::Score), as whole hundredths.
    const int64_t pathShare =
        a.pathMoves ? static_cast<int64_t>(200 * a.pathTraps / a.pathMoves) : 0;
    // Pools the moves of all live states, unlike wrongMoveDensity, which averages the states' own
    // shares: 1 trap in 2 moves and 0 in 8 make 10% here and 25% there.
    const int64_t wrongShare =
        a.liveMoves ? static_cast<int64_t>(100 * a.liveTraps / a.liveMoves) : 0;
    const int64_t deadShare = a.states ? static_cast<int64_t>(1000 * a.deadStates / a.states) : 0;
    return a.shortestMoves * (100 + pathShare + wrongShare) + deadShare;
}

int32_t DailyPuzzle::DurationFor(const LevelAnalysis& a) {
    // As the main levels' (LevelGenerator::DurationFor) in whole numbers: fifteen seconds,
    // two and a half a move and one and a half per point of score, rounded up to fives.
    const int64_t tenths = 150 + 25 * std::max(a.shortestMoves, 0) + 15 * Score(a) / 100;
    // Adding 49 before the division rounds up: 12 moves at a score of 1856 make 728 tenths, then
    // 15 fives, so 75 seconds.
    const int64_t fives = (tenths + 49) / 50;
    return static_cast<int32_t>(std::clamp<int64_t>(fives * 5, 30, 300));
}

std::optional<GeneratedLevel> DailyPuzzle::Make(const CalendarDate& date, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<GeneratedLevel> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!date.IsValid())
        return fail(fmt::format("{}-{}-{} is not a date", date.year, date.month, date.day));
    const DailyPlanEntry& plan = PlanFor(date.Weekday());
    const uint64_t day = static_cast<uint64_t>(date.DayNumber());

    std::vector<Candidate> found;
    int unwinnable = 0;
    for (int attempt = 0; attempt < MaxAttempts && static_cast<int>(found.size()) < plan.candidates;
         ++attempt) {
        // The attempt number goes into the seed, so each draw stands alone and a skipped one does
        // not shift those after it.
        const uint64_t seed = LevelRandom::Combine(Seed, day, static_cast<uint64_t>(attempt));
        std::optional<LevelBoard> board = LevelGenerator::Draw(plan.size, seed);
        if (!board) continue;
        std::string key = LevelGenerator::CanonicalKey(*board);
        if (std::any_of(found.begin(), found.end(),
                        [&key](const Candidate& c) { return c.key == key; }))
            continue;
        LevelAnalysis analysis = LevelAnalyzer::Analyze(*board, MaxAnalysisStates);
        if (analysis.shortestMoves < 0) {
            if (analysis.complete) {
                ++unwinnable;
                continue;
            }
            // The walk stopped before any win: the solver decides, within states alone.
            SolveResult solved = LevelSolver::Solve(*board, {.maxStates = 1'000'000});
            // Unknown ends here as well as NotWinnable, so the count covers boards the solver left
            // unsettled.
            if (solved.status != SolveStatus::Winnable) {
                ++unwinnable;
                continue;
            }
            analysis.shortestMoves = static_cast<int>(solved.moves.size());
        }
        const int64_t score = Score(analysis);
        found.push_back({std::move(*board), std::move(key), analysis, score});
    }
    // A short pool fails the day even when it holds some boards, so the pick is made from the full
    // count the plan asks for.
    if (static_cast<int>(found.size()) < plan.candidates)
        return fail(fmt::format("{}: {} winnable boards of {} screws in {} draws ({} not winnable)",
                                date.ToString(), found.size(), plan.size.screws, MaxAttempts,
                                unwinnable));

    auto distance = [&plan](const Candidate& c) {
        return c.score > plan.targetScore ? c.score - plan.targetScore : plan.targetScore - c.score;
    };
    Candidate& chosen = *std::min_element(found.begin(), found.end(),
                                          [&distance](const Candidate& a, const Candidate& b) {
                                              // Keys in found are distinct, so this order has no
                                              // ties and the pick does not depend on the order of
                                              // the draws.
                                              if (distance(a) != distance(b))
                                                  return distance(a) < distance(b);
                                              if (a.score != b.score) return a.score < b.score;
                                              return a.key < b.key;
                                          });

    GeneratedLevel out;
    // The analysis gives only a length, so the moves come from this second search. It must run
    // before the board is moved out of chosen.
    out.solution = LevelSolver::Solve(chosen.board, {.maxStates = 4'000'000});
    if (out.solution.status != SolveStatus::Winnable)
        return fail(fmt::format("{}: the solver could not confirm the board: {}", date.ToString(),
                                out.solution.note));
    out.analysis = chosen.analysis;
    out.board = std::move(chosen.board);
    out.positions = LevelGenerator::Layout(plan.size.screws);
    out.durationSeconds = DurationFor(out.analysis);
    return out;
}

std::string DailyPuzzle::Describe(const GeneratedLevel& level) {
    return fmt::format("spare {}, {} s\n{}", level.board.spareCount, level.durationSeconds,
                       level.board.Describe());
}
