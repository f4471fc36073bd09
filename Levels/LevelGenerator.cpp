#include "Levels/LevelGenerator.h"

// Sections: sizes and layout, canonical keys, drawing boards, choosing, plans.

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include <fmt/format.h>

#include "Levels/LevelRandom.h"
#include "Levels/PackedState.h"

// --- Sizes and layout ----------------------------------------------------------------------

std::string LevelSize::Problem() const {
    if (screws < 2 || screws > 20) return fmt::format("screws {} is outside 2..20", screws);
    if (capacity < 1 || capacity > PackedState::MaxCapacity)
        return fmt::format("capacity {} is outside 1..{}", capacity, PackedState::MaxCapacity);
    if (colors < 1 || colors > LevelBoard::ColourCount)
        return fmt::format("colours {} is outside 1..6", colors);
    if (spares < 1 || spares >= screws)
        return fmt::format("spares {} is outside 1..{}", spares, screws - 1);
    if (screws - spares < colors)
        return fmt::format("{} colours need at least {} screws beside {} spares", colors, colors,
                           spares);
    return {};
}

std::vector<Vector3> LevelGenerator::Layout(int screws) {
    constexpr int PerRow = 5;
    constexpr float Spacing = 1.0f;
    constexpr float RowSpacing = 2.0f;
    std::vector<Vector3> positions;
    if (screws <= 0) return positions;
    const int rows = (screws + PerRow - 1) / PerRow;
    const int base = screws / rows, extra = screws % rows;
    for (int r = 0; r < rows; ++r) {
        const int inRow = base + (r < extra ? 1 : 0);
        const float z = (0.5f * (rows - 1) - r) * RowSpacing;
        for (int j = 0; j < inRow; ++j)
            positions.emplace_back((j - 0.5f * (inRow - 1)) * Spacing, 0.0f, z);
    }
    return positions;
}

int32_t LevelGenerator::DurationFor(const LevelAnalysis& a) {
    // Two and a half seconds a move, and more for boards whose wrong moves are costly; whole
    // multiples of five, from half a minute to five minutes.
    double seconds = 15.0 + 2.5 * std::max(a.shortestMoves, 0) + 1.5 * a.score;
    int32_t rounded = static_cast<int32_t>(std::ceil(seconds / 5.0)) * 5;
    return std::clamp(rounded, 30, 300);
}

// --- Canonical keys ------------------------------------------------------------------------

std::string LevelGenerator::CanonicalKey(const LevelBoard& board) {
    // Colours in use, then every renaming of them; the key is the smallest sorted list of
    // screws (capacity, then the stack) over all renamings.
    constexpr int32_t Colours = LevelBoard::ColourCount;
    std::array<bool, Colours> used{};
    for (const LevelBoardScrew& s : board.screws)
        for (int32_t level : s.nuts)
            if (level >= 0 && level < Colours) used[level] = true;
    std::vector<int32_t> colours;
    for (int32_t c = 0; c < Colours; ++c)
        if (used[c]) colours.push_back(c);

    std::vector<int32_t> names(colours.size());
    std::iota(names.begin(), names.end(), 0);
    std::vector<std::vector<int32_t>> best, screws;
    do {
        std::array<int32_t, Colours> rename{};
        for (size_t i = 0; i < colours.size(); ++i) rename[colours[i]] = names[i];
        screws.clear();
        for (const LevelBoardScrew& s : board.screws) {
            std::vector<int32_t> entry{s.capacity};
            for (int32_t level : s.nuts)
                entry.push_back(level >= 0 && level < Colours ? rename[level] : level + 100);
            screws.push_back(std::move(entry));
        }
        std::sort(screws.begin(), screws.end());
        if (best.empty() || screws < best) best = screws;
    } while (std::next_permutation(names.begin(), names.end()));

    std::string key = fmt::format("spare {};", board.spareCount);
    for (const auto& s : best) key += fmt::format("{};", fmt::join(s, ","));
    return key;
}

// --- Drawing boards ------------------------------------------------------------------------

namespace {

// A board of the size, or none when the draw made a screw that starts full of one colour
// (it would look finished without counting as completed).
std::optional<LevelBoard> DrawBoard(const LevelSize& size, LevelRandom& random) {
    const int colourScrews = size.screws - size.spares;
    std::vector<int32_t> palette(LevelBoard::ColourCount);
    std::iota(palette.begin(), palette.end(), 0);
    random.Shuffle(palette);
    std::vector<int> screwsOfColour(size.colors, 1);
    for (int extra = colourScrews - size.colors; extra > 0; --extra)
        ++screwsOfColour[random.Below(static_cast<uint32_t>(size.colors))];

    std::vector<int32_t> nuts;
    for (int c = 0; c < size.colors; ++c)
        nuts.insert(nuts.end(), static_cast<size_t>(screwsOfColour[c] * size.capacity), palette[c]);
    random.Shuffle(nuts);

    std::vector<int> counts(size.screws, 0);
    if (size.spread) {
        // Each nut goes to a random screw with room; every screw may end up partly filled.
        for (size_t placed = 0; placed < nuts.size(); ++placed) {
            int screw;
            do screw = static_cast<int>(random.Below(static_cast<uint32_t>(size.screws)));
            while (counts[screw] >= size.capacity);
            ++counts[screw];
        }
    } else {
        std::fill(counts.begin(), counts.begin() + colourScrews, size.capacity);
    }

    LevelBoard board;
    board.spareCount = size.spares;
    size_t next = 0;
    for (int i = 0; i < size.screws; ++i) {
        LevelBoardScrew s;
        s.id = i;
        s.capacity = size.capacity;
        s.nuts.assign(nuts.begin() + next, nuts.begin() + next + counts[i]);
        next += counts[i];
        const auto& stack = s.nuts;
        bool looksDone =
            static_cast<int>(stack.size()) == size.capacity &&
            std::all_of(stack.begin(), stack.end(), [&](int32_t l) { return l == stack[0]; });
        if (looksDone) return std::nullopt;
        board.screws.push_back(std::move(s));
    }
    return board;
}

struct Candidate {
    LevelBoard board;
    std::string key;
    LevelAnalysis analysis;
    std::optional<OpeningMoves> opening;
};

}  // namespace

std::optional<LevelBoard> LevelGenerator::Draw(const LevelSize& size, uint64_t seed) {
    if (!size.Problem().empty()) return std::nullopt;
    LevelRandom random(seed);
    return DrawBoard(size, random);
}

// --- Choosing ------------------------------------------------------------------------------

std::optional<GeneratedLevel> LevelGenerator::Generate(const LevelSize& size, double difficulty,
                                                       uint64_t slot, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<GeneratedLevel> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (std::string problem = size.Problem(); !problem.empty()) return fail(problem);

    std::vector<Candidate> found;
    std::set<std::string> batch;
    const int wanted = std::max(1, candidates);
    const int attempts = forgiving ? std::max(maxAttempts, maxForgivingAttempts) : maxAttempts;
    const bool aimShare = targetScore >= 0 && targetLosingShare >= 0;
    int unwinnable = 0, repeated = 0, unforgiving = 0;
    for (int attempt = 0; attempt < attempts && static_cast<int>(found.size()) < wanted;
         ++attempt) {
        LevelRandom random(LevelRandom::Combine(_seed, slot, static_cast<uint64_t>(attempt)));
        std::optional<LevelBoard> board = DrawBoard(size, random);
        if (!board) continue;
        std::string key = CanonicalKey(*board);
        if (_seen.count(key) || batch.count(key)) {
            ++repeated;
            continue;
        }
        const LevelBoard& rules = *board;
        std::optional<OpeningMoves> opening;
        if (forgiving || aimShare) {
            opening = LevelAnalyzer::JudgeOpening(rules);
            if (forgiving && !opening->Forgiving()) {
                ++unforgiving;
                continue;
            }
        }
        LevelAnalysis analysis = LevelAnalyzer::Analyze(rules, maxAnalysisStates);
        if (analysis.shortestMoves < 0) {
            if (analysis.complete) {
                ++unwinnable;
                continue;
            }
            // The walk stopped before any win; let the solver decide.
            SolveResult solved = LevelSolver::Solve(rules, {.maxStates = 2'000'000});
            if (solved.status != SolveStatus::Winnable) {
                ++unwinnable;
                continue;
            }
            analysis.shortestMoves = static_cast<int>(solved.moves.size());
            analysis.score = LevelAnalyzer::Score(analysis);
        }
        batch.insert(key);
        found.push_back({std::move(*board), std::move(key), analysis, opening});
    }
    if (found.empty())
        return fail(fmt::format(
            "no fresh winnable {}board of {} screws, {} colours, capacity {}, {} spares in {} "
            "draws ({} not winnable, {} repeats{})",
            forgiving ? "forgiving " : "", size.screws, size.colors, size.capacity, size.spares,
            attempts, unwinnable, repeated,
            forgiving ? fmt::format(", {} with a losing first move", unforgiving) : ""));

    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.analysis.score != b.analysis.score) return a.analysis.score < b.analysis.score;
        return a.key < b.key;
    });
    const double d = std::clamp(difficulty, 0.0, 1.0);
    size_t pick = static_cast<size_t>(std::lround(d * (found.size() - 1)));
    if (targetScore >= 0) {
        // The score's distance as a share of its aim, plus the losing share's distance.
        const auto miss = [&](const Candidate& c) {
            double m = std::abs(c.analysis.score - targetScore);
            if (aimShare)
                m = m / std::max(targetScore, 1.0) +
                    std::abs(c.opening->LosingShare() - targetLosingShare);
            return m;
        };
        for (size_t k = 0; k < found.size(); ++k)
            if (miss(found[k]) < miss(found[pick])) pick = k;
    }
    Candidate& chosen = found[pick];

    GeneratedLevel out;
    out.solution = LevelSolver::Solve(chosen.board, {.maxStates = 4'000'000});
    if (out.solution.status != SolveStatus::Winnable)
        return fail(
            fmt::format("the solver could not confirm the chosen board: {}", out.solution.note));
    out.analysis = chosen.analysis;
    out.opening = chosen.opening ? *chosen.opening : LevelAnalyzer::JudgeOpening(chosen.board);
    out.board = std::move(chosen.board);
    out.positions = Layout(size.screws);
    out.durationSeconds = DurationFor(out.analysis);
    _seen.insert(chosen.key);
    return out;
}

std::optional<GeneratedLevel> LevelGenerator::Generate(const LevelPlanEntry& entry, uint64_t slot,
                                                       std::string* error) {
    const int saved = candidates;
    const double savedTarget = targetScore, savedShare = targetLosingShare;
    const bool savedForgiving = forgiving;
    if (entry.candidates > 0) candidates = entry.candidates;
    targetScore = entry.targetScore;
    targetLosingShare = entry.targetLosingShare;
    forgiving = entry.forgiving;
    auto made = Generate(entry.size, entry.difficulty, slot, error);
    candidates = saved;
    targetScore = savedTarget;
    targetLosingShare = savedShare;
    forgiving = savedForgiving;
    return made;
}

// --- Plans ---------------------------------------------------------------------------------

namespace {

// The main plan's score aims past the teaching levels: AimBase + AimRise x the square root
// of the way through the list, times a wave that tops out at WavePeak.
constexpr double AimBase = 18.0, AimRise = 47.0, WavePeak = 1.5;

LevelPlanEntry Entry(int screws, int colors, int capacity, int spares, bool spread,
                     double difficulty) {
    LevelPlanEntry e;
    // Small boards of a late stage use as many colours as they have screws to fill.
    e.size = {screws, std::min(colors, screws - spares), capacity, spares, spread};
    e.difficulty = difficulty;
    // Boards of eleven screws and more, or with two spares from nine screws, have state
    // spaces a hundred times larger than the rest.
    if (screws >= 11 || (spares >= 2 && screws >= 9)) e.candidates = 3;
    return e;
}

}  // namespace

double LevelGenerator::LosingShareFor(double targetScore) {
    return std::clamp(0.5 * targetScore / ((AimBase + AimRise) * WavePeak), 0.0, 0.5);
}

std::vector<std::pair<size_t, size_t>> LevelGenerator::Bands(size_t levels) {
    std::vector<std::pair<size_t, size_t>> bands;
    for (size_t from = 0; from < levels;) {
        const size_t to = std::min(levels, from == 0    ? ForgivingLevels
                                           : from < 100 ? size_t{100}
                                                        : from + 100);
        bands.emplace_back(from, to);
        from = to;
    }
    return bands;
}

std::vector<LevelPlanEntry> LevelGenerator::MainPlan(int count) {
    // The first ten levels teach, one new idea each, met at an easy pick: the first board;
    // a third colour; a second spare screw; a fourth colour with one spare; shorter screws
    // (capacity 3); partly filled screws; two rows of screws; a fifth colour; taller screws
    // (capacity 5); all six colours.
    const LevelPlanEntry opening[] = {
        Entry(3, 2, 4, 1, false, 0.0), Entry(4, 3, 4, 1, false, 0.2), Entry(5, 3, 4, 2, false, 0.3),
        Entry(5, 4, 4, 1, false, 0.2), Entry(5, 4, 3, 1, false, 0.3), Entry(5, 4, 4, 1, true, 0.3),
        Entry(6, 4, 4, 2, false, 0.4), Entry(6, 5, 4, 1, false, 0.3), Entry(5, 4, 5, 1, false, 0.3),
        Entry(7, 6, 4, 1, false, 0.3),
    };
    std::vector<LevelPlanEntry> plan;
    for (int i = 0; i < count; ++i) {
        // A newcomer's first levels forgive: no first move loses them.
        const bool forgive = i < static_cast<int>(ForgivingLevels);
        if (i < static_cast<int>(std::size(opening))) {
            plan.push_back(opening[i]);
            plan.back().forgiving = forgive;
            continue;
        }
        // Then stages of twenty, each climbing twice to a hard stretch that is followed by
        // a breather (a low score on a smaller board). The scores aimed at rise over the
        // list, as the square root of the way through it, and the boards grow with them, a
        // screw every second stage up to twelve; each level takes, of the boards drawn, the
        // one whose score is nearest its aim.
        const int k = i - static_cast<int>(std::size(opening));
        const int stage = k / 20, step = k % 20;
        const int one = std::min(7 + stage / 2, 11), two = std::min(one + 1, 12);
        const double through = std::min(1.0, static_cast<double>(k) / 490.0);
        const double base = AimBase + AimRise * std::sqrt(through);
        static constexpr double Wave[20] = {0.7, 0.8,      0.9, 1.0,      1.1, 1.2, 1.3,
                                            1.4, WavePeak, 0.5, 0.8,      0.9, 1.0, 1.1,
                                            1.2, 1.3,      1.4, WavePeak, 0.5, 0.75};
        // Two spares only on boards whose state spaces stay small enough to analyse.
        const int spares = two <= 10 ? 2 : 1;
        LevelPlanEntry e;
        switch (step) {
            case 0:
                e = Entry(one, 6, 4, spares, false, 0.5);
                break;
            case 1:
                e = Entry(one, 6, 4, 1, true, 0.5);
                break;
            case 2:
                e = Entry(one - 1, 6, 3, 1, false, 0.5);
                break;
            case 3:
                e = Entry(one, 6, 4, 1, false, 0.5);
                break;
            case 4:
                e = Entry(one, 6, 4, 1, true, 0.5);
                break;
            case 5:
                e = Entry(std::min(one, 10), 6, 5, 1, false, 0.5);
                break;
            case 6:
                e = Entry(two, 6, 4, 1, true, 0.5);
                break;
            case 7:
                e = Entry(two, 6, 4, 1, false, 0.5);
                break;
            case 8:
                e = Entry(std::min(two, 10), 6, 5, 1, false, 0.5);
                break;
            case 9:
                e = Entry(one - 2, 5, 4, 1, false, 0.5);
                break;  // breather
            case 10:
                e = Entry(one, 6, 4, spares, true, 0.5);
                break;
            case 11:
                e = Entry(one - 1, 6, 3, 1, true, 0.5);
                break;
            case 12:
                e = Entry(one, 6, 4, 1, false, 0.5);
                break;
            case 13:
                e = Entry(two, 6, 4, 1, true, 0.5);
                break;
            case 14:
                e = Entry(two, 6, 4, 1, false, 0.5);
                break;
            case 15:
                e = Entry(std::min(two, 10), 6, 5, 1, false, 0.5);
                break;
            case 16:
                e = Entry(two, 6, 4, 1, true, 0.5);
                break;
            case 17:
                e = Entry(two, 6, 4, 1, false, 0.5);
                break;
            case 18:
                e = Entry(one - 3, 5, 4, 1, true, 0.5);
                break;  // breather
            default:
                e = Entry(one - 1, 6, 4, 1, false, 0.5);
                break;
        }
        e.targetScore = base * Wave[step];
        const int drawn = e.candidates == 0 ? 8 : 5;
        if (forgive) {
            e.forgiving = true;
            e.candidates = drawn;
        } else {
            // Then the losing first moves climb with the score aimed at, breathers included;
            // with two aims a level takes its pick of three times as many boards.
            e.targetLosingShare = LosingShareFor(e.targetScore);
            e.candidates = 3 * drawn;
        }
        plan.push_back(e);
    }
    return plan;
}

std::vector<LevelPlanEntry> LevelGenerator::SecondaryPlan(int count) {
    // Played over and over once the main levels are done: the sizes of the later main
    // stages, in a varied order, mostly hard with easier ones between.
    std::vector<LevelPlanEntry> plan;
    for (int i = 0; i < count; ++i) {
        const int stage = (i / 12) % 5;
        const int one = 8 + stage, two = std::min(9 + stage, 12);
        const int wideSpares = two <= 10 ? 2 : 1;
        switch (i % 12) {
            case 0:
                plan.push_back(Entry(one, 6, 4, 1, false, 0.5));
                break;
            case 1:
                plan.push_back(Entry(two, 6, 4, wideSpares, false, 0.7));
                break;
            case 2:
                plan.push_back(Entry(one - 1, 6, 3, 1, false, 0.7));
                break;
            case 3:
                plan.push_back(Entry(one, 6, 4, 1, true, 0.6));
                break;
            case 4:
                plan.push_back(Entry(std::min(one - 1, 10), 6, 5, 1, false, 0.6));
                break;
            case 5:
                plan.push_back(Entry(one - 2, 6, 4, 1, false, 0.5));
                break;
            case 6:
                plan.push_back(Entry(one + 1, 6, 4, 1, false, 0.6));
                break;
            case 7:
                plan.push_back(Entry(two, 6, 4, wideSpares, true, 0.7));
                break;
            case 8:
                plan.push_back(Entry(one, 6, 4, 1, false, 0.85));
                break;
            case 9:
                plan.push_back(Entry(one - 1, 5, 4, 1, true, 0.5));
                break;
            case 10:
                plan.push_back(Entry(one + 1, 6, 4, 1, true, 0.7));
                break;
            default:
                plan.push_back(Entry(one + 1, 6, 4, 1, false, 0.95));
                break;
        }
    }
    return plan;
}
