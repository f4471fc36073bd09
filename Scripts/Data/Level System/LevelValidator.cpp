/*
 * Judges one level and collects failures and warnings in a report. Check begins with the test that
 * loading uses and stops there if it fails. It then compares nut counts with screw capacities,
 * looks over each screw, recounts the colour statistics and asks the solver for a win.
 * CheckForgiving is a second pass over a report that Check has filled: it adds failures for first
 * moves that lose, or that cannot be shown to keep a win.
 */
#include "Scripts/Data/Level System/LevelValidator.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "Levels/LevelAnalysis.h"
#include "Scripts/Data/Level System/LevelRecordBoard.h"

namespace {

// Whether the colours' counts can be split into capacities of distinct screws, all of a
// screw's capacity going to one colour, `screws` screws in all. Capacities are few and
// small, so a search over "how many screws of each capacity each colour takes" is quick.
class Partition {
public:
    // capacities maps each capacity to the number of screws that have it, counts holds the nuts of
    // each colour, and screws is the exact number to fill. Capacities must not be zero, as Fill
    // divides by them.
    Partition(std::map<int32_t, int> capacities, std::vector<int64_t> counts, int screws)
        : _counts(std::move(counts)), _screws(screws) {
        for (auto [capacity, number] : capacities) {
            _capacity.push_back(capacity);
            _left.push_back(number);
        }
    }
    // False means either that no split exists or that the search ran out of steps; GaveUp tells
    // the two apart and means something only after this call.
    bool Exists() { return Colour(0, 0); }
    bool GaveUp() const { return _steps > MaxSteps; }

private:
    // Colour starts on one colour and Fill chooses how many screws of each capacity it takes,
    // calling Colour again once its nuts are all placed. Past MaxSteps each further call fails at
    // once, so the search unwinds. With every colour placed, the number of screws used must match
    // exactly; too few is a failure as well.
    bool Colour(size_t colour, int used) {
        if (++_steps > MaxSteps) return false;
        if (colour == _counts.size()) return used == _screws;
        return Fill(colour, 0, _counts[colour], used);
    }
    bool Fill(size_t colour, size_t kind, int64_t rest, int used) {
        if (rest == 0) return Colour(colour + 1, used);
        if (kind == _capacity.size() || used >= _screws) return false;
        const int64_t cap = _capacity[kind];
        const int most = static_cast<int>(std::min<int64_t>(_left[kind], rest / cap));
        // Tries the largest share first and backs off. For 8 nuts with one screw of 3 and two of
        // 4, taking the 3 leaves 5, which the 4s cannot fill exactly; taking none of it lets both
        // 4s hold all 8.
        for (int take = most; take >= 0; --take) {
            _left[kind] -= take;
            bool ok = Fill(colour, kind + 1, rest - take * cap, used + take);
            // Put back whether or not the attempt worked, because all levels of the recursion
            // share _left.
            _left[kind] += take;
            if (ok) return true;
        }
        return false;
    }

    static constexpr long MaxSteps = 2'000'000;
    std::vector<int64_t> _counts;
    int _screws;
    std::vector<int32_t> _capacity;
    std::vector<int> _left;
    long _steps = 0;
};

}  // namespace

std::string LevelValidator::ColourProblem(const ScrewControllerData& board) {
    const int screws = static_cast<int>(board.allScrewDataList.size());
    // Spares end empty, so 7 screws with 2 spares must finish as exactly 5 full screws of one
    // colour each. A board without nuts passes only if this comes to 0.
    const int toComplete = screws - board.emptyScrewCount;
    std::map<int32_t, int> capacities;
    std::map<int32_t, int64_t> byLevel;
    for (const SingleScrewData& s : board.allScrewDataList) {
        ++capacities[s.maxCapacity];
        if (s.nutLevelList)
            for (int32_t level : *s.nutLevelList) ++byLevel[level];
    }
    std::vector<int64_t> counts;
    std::string listing;
    for (auto [level, count] : byLevel) {
        counts.push_back(count);
        // A level without a colour name is listed by its number.
        std::string_view name = NutColorName(static_cast<NutColors>(level));
        listing += fmt::format("{}{} {}", listing.empty() ? "" : ", ", count,
                               name.empty() ? std::to_string(level) : std::string(name));
    }
    Partition partition(capacities, counts, toComplete);
    if (partition.Exists()) return {};
    if (partition.GaveUp())
        return fmt::format("too many capacities to check whether the nuts fill exactly {} screws",
                           toComplete);
    std::string caps;
    for (auto [capacity, number] : capacities)
        caps += fmt::format("{}{} x {}", caps.empty() ? "" : ", ", number, capacity);
    return fmt::format(
        "the nuts ({}) do not fill exactly {} screws (screws {} minus spares {}) of the "
        "capacities on the board ({}), one colour per screw",
        listing.empty() ? "none" : listing, toComplete, screws, board.emptyScrewCount, caps);
}

LevelReport LevelValidator::Check(const LevelDataSo& level, const std::string& file,
                                  const SolveLimits& limits) {
    LevelReport report;
    report.file = file;
    const ScrewControllerData& board = level.screwControllerData;
    const auto& screws = board.allScrewDataList;
    auto fail = [&](std::string text) {
        report.failures.push_back(fmt::format("{}: {}", file, text));
    };
    auto warn = [&](std::string text) {
        report.warnings.push_back(fmt::format("{}: {}", file, text));
    };

    // The steps below work on a record that loads, so nothing more is reported for one that does
    // not.
    if (auto problem = LevelDataFile::Check(level)) {
        fail(*problem);
        return report;
    }
    // The colour test runs only when at least one screw is left to complete, which avoids a
    // second, less clear message for the same mistake.
    if (board.emptyScrewCount >= static_cast<int32_t>(screws.size())) {
        fail(fmt::format(
            "screwControllerData.emptyScrewCount: {} spares leave no screw to complete; the "
            "level can never be won",
            board.emptyScrewCount));
    } else if (std::string problem = ColourProblem(board); !problem.empty()) {
        fail("screwControllerData: " + problem);
    }
    if (level.levelDuration < 1)
        fail(fmt::format("levelDuration: {} seconds leaves no time to play", level.levelDuration));

    // Everything found in this loop is a warning; none of it fails the level.
    for (size_t i = 0; i < screws.size(); ++i) {
        const SingleScrewData& s = screws[i];
        if (s.maxCapacity > SingleScrewData::ShownCapacity)
            warn(
                fmt::format("screwControllerData.allScrewDataList[{}].maxCapacity: {} is more than "
                            "the {} nuts a "
                            "screw is built to show; a full stack stands above the rod",
                            i, s.maxCapacity, SingleScrewData::ShownCapacity));
        if (s.id != static_cast<int32_t>(i))
            warn(fmt::format(
                "screwControllerData.allScrewDataList[{}].id: id {} is not the screw's board index",
                i, s.id));
        if (!s.nutLevelList)
            warn(
                fmt::format("screwControllerData.allScrewDataList[{}].nutLevelList: missing; the "
                            "screw starts empty",
                            i));
        // A missing list compares as an empty one, so a screw with neither levels nor colours is
        // not warned about here.
        std::vector<NutColors> fromLevels;
        if (s.nutLevelList)
            for (int32_t l : *s.nutLevelList) fromLevels.push_back(static_cast<NutColors>(l));
        if (fromLevels != s.nutColors)
            warn(
                fmt::format("screwControllerData.allScrewDataList[{}].nutColors: differs from "
                            "nutLevelList (the game "
                            "plays nutLevelList; the counts describe nutColors); run "
                            "`threadlock-levels convert`",
                            i));
        // With capacity 4, levels 2,2,2,2 give the warning; 2,2,2 is not full and 2,2,2,1 is not
        // one colour.
        if (s.nutLevelList && !s.nutLevelList->empty() &&
            static_cast<int32_t>(s.nutLevelList->size()) == s.maxCapacity &&
            std::all_of(s.nutLevelList->begin(), s.nutLevelList->end(),
                        [&](int32_t l) { return l == s.nutLevelList->front(); }))
            warn(fmt::format(
                "screwControllerData.allScrewDataList[{}]: starts full of one colour; it counts as "
                "completed only after its nuts leave and come back",
                i));
    }
    // The recount runs on a copy because CalculateLevelData overwrites the counts. It changes
    // nothing else, so a difference between the two records points to the stored statistics.
    LevelDataSo recounted = level;
    recounted.CalculateLevelData();
    if (recounted != level)
        warn(fmt::format(
            "colour counts are stale (CalculateLevelData gives blue {}, red {}, yellow {}, green "
            "{}, "
            "purple {}, brown {}, total {}); run `threadlock-levels stats --write`",
            recounted.blueCount, recounted.redCount, recounted.yellowCount, recounted.greenCount,
            recounted.purpleCount, recounted.brownCount, recounted.total));

    // The solver runs even after the failures above, so a report can hold both the arithmetic
    // reason and the solver's verdict.
    report.solution = LevelSolver::Solve(LevelRecordBoard::ToBoard(board), limits);
    switch (report.solution.status) {
        case SolveStatus::Winnable:
            break;
        case SolveStatus::NotWinnable:
            fail("not winnable: " + report.solution.note);
            break;
        // Running into the limits counts as a failure: a level passes only when a win has been
        // found.
        case SolveStatus::Unknown:
            fail("could not be proved winnable: " + report.solution.note);
            break;
    }
    return report;
}

void LevelValidator::CheckForgiving(const LevelDataSo& level, LevelReport& report) {
    // A level that has already failed is not searched again for its opening moves.
    if (!report.Ok()) return;
    const OpeningMoves opening =
        LevelAnalyzer::JudgeOpening(LevelRecordBoard::ToBoard(level.screwControllerData));
    for (const LevelMove& m : opening.losing)
        report.failures.push_back(
            fmt::format("{}: the first move screw {} -> screw {} leaves no way to win, and the "
                        "level must forgive every first move",
                        report.file, m.from, m.to));
    // Undecided moves fail the level like losing ones, but share one line giving their number,
    // while each losing move gets its own.
    if (opening.undecided > 0)
        report.failures.push_back(
            fmt::format("{}: {} of the {} first moves could not be proved to keep a win within "
                        "the solver's limits, and the level must forgive every first move",
                        report.file, opening.undecided, opening.moves));
}
