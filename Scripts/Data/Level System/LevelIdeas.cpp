/*
 * Finds the idea a level should announce by replaying the list from its first level. What level 0
 * shows counts as known, and each later level up to the one asked for adds at most one idea, so
 * the answer depends on the earlier levels too. The three board measures feed that replay.
 */
#include "Scripts/Data/Level System/LevelIdeas.h"

#include <algorithm>
#include <array>

#include "Scripts/Data/Level System/LevelDataSo.h"

namespace {
constexpr std::array<LevelIdea, 4> InOrder = {LevelIdea::Countdown, LevelIdea::TwoRows,
                                              LevelIdea::NoEmptyScrew, LevelIdea::TallerScrew};
}

int LevelIdeas::Rows(const ScrewControllerData& board) {
    std::vector<float> depths;
    for (const SingleScrewData& s : board.allScrewDataList) depths.push_back(s.screwPosition.z);
    std::sort(depths.begin(), depths.end());
    int rows = 0;
    float rowStart = 0;
    // The gap is measured from the row's first screw, not the previous one, so depths 0, 0.3 and
    // 0.6 make two rows: 0.3 joins the first and 0.6 opens another.
    for (float z : depths)
        if (rows == 0 || z - rowStart >= RowTolerance) {
            ++rows;
            rowStart = z;
        }
    return rows;
}

bool LevelIdeas::HasEmptyScrew(const ScrewControllerData& board) {
    return std::any_of(
        board.allScrewDataList.begin(), board.allScrewDataList.end(),
        [](const SingleScrewData& s) { return !s.nutLevelList || s.nutLevelList->empty(); });
}

int LevelIdeas::MaxCapacity(const ScrewControllerData& board) {
    int most = 0;
    for (const SingleScrewData& s : board.allScrewDataList) most = std::max(most, s.maxCapacity);
    return most;
}

std::optional<LevelIdea> LevelIdeas::ToldAt(int level,
                                            const std::vector<const LevelDataSo*>& levels,
                                            CountdownRule countsDown) {
    // Level 0 is the baseline and tells nothing; its record must exist because the known ideas and
    // firstCapacity come from it.
    if (level <= 0 || level >= static_cast<int>(levels.size()) || !levels[0]) return std::nullopt;
    const int firstCapacity = MaxCapacity(levels[0]->screwControllerData);
    auto has = [&](LevelIdea idea, int k) {
        const ScrewControllerData& board = levels[static_cast<size_t>(k)]->screwControllerData;
        switch (idea) {
            case LevelIdea::Countdown:
                return countsDown && countsDown(k);
            case LevelIdea::TwoRows:
                return Rows(board) >= 2;
            case LevelIdea::NoEmptyScrew:
                // A board without screws also has no empty screw, so it is ruled out first.
                return !board.allScrewDataList.empty() && !HasEmptyScrew(board);
            case LevelIdea::TallerScrew:
                return MaxCapacity(board) > firstCapacity;
        }
        return false;
    };
    std::array<bool, InOrder.size()> known{};
    for (size_t i = 0; i < InOrder.size(); ++i) known[i] = has(InOrder[i], 0);
    for (int k = 1; k <= level; ++k) {
        if (std::all_of(known.begin(), known.end(), [](bool b) { return b; })) return std::nullopt;
        // A null record teaches nothing, and asking about one tells nothing.
        if (!levels[static_cast<size_t>(k)]) continue;
        for (size_t i = 0; i < InOrder.size(); ++i) {
            if (known[i] || !has(InOrder[i], k)) continue;
            if (k == level) return InOrder[i];
            known[i] = true;  // told at k; one idea a level
            break;
        }
    }
    return std::nullopt;
}
