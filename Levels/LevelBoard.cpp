/*
 * Holds the move rules in one place: MovableCount decides whether a move is allowed and how much
 * it carries, and Apply relies on that answer before it changes either stack. Completion is
 * recorded only by Apply, on the receiving screw, and the win test just counts those flags. Ids
 * are turned into board indices before the rules see them.
 */
#include "Levels/LevelBoard.h"

#include <algorithm>

#include <fmt/format.h>

int32_t LevelBoard::CompletedCount() const {
    return static_cast<int32_t>(std::count_if(
        screws.begin(), screws.end(), [](const LevelBoardScrew& s) { return s.completed; }));
}

bool LevelBoard::IsWon() const {
    int32_t target = CompletionTarget();
    return target >= 1 && CompletedCount() >= target;
}

int LevelBoard::IndexOfId(int32_t id) const {
    for (size_t i = 0; i < screws.size(); ++i)
        if (screws[i].id == id) return static_cast<int>(i);
    return -1;
}

// For example, [0 1 1 1] onto [2 1 1] with capacity 4 has a run of 3 but one free slot, so it
// carries 1.
int32_t LevelBoard::MovableCount(size_t from, size_t to) const {
    if (from == to || from >= screws.size() || to >= screws.size()) return 0;
    const LevelBoardScrew& a = screws[from];
    const LevelBoardScrew& b = screws[to];
    if (a.completed || b.completed || a.nuts.empty()) return 0;
    // Signed arithmetic keeps an overfull stack negative instead of wrapping to a huge count.
    int32_t freeSlots = b.capacity - static_cast<int32_t>(b.nuts.size());
    if (!b.nuts.empty() && (freeSlots <= 0 || b.nuts.back() != a.nuts.back())) return 0;
    if (freeSlots <= 0) return 0;  // only a capacity below 1, which no loaded record has
    int32_t run = 0;
    for (auto it = a.nuts.rbegin(); it != a.nuts.rend() && *it == a.nuts.back(); ++it) ++run;
    return std::min(run, freeSlots);
}

int32_t LevelBoard::Apply(size_t from, size_t to) {
    // Fixed before the loop, because each nut moved changes what MovableCount would return.
    int32_t count = MovableCount(from, to);
    if (count == 0) return 0;
    LevelBoardScrew& a = screws[from];
    LevelBoardScrew& b = screws[to];
    for (int32_t i = 0; i < count; ++i) {
        b.nuts.push_back(a.nuts.back());
        a.nuts.pop_back();
    }
    bool full = static_cast<int32_t>(b.nuts.size()) >= b.capacity;
    // At least one nut has just landed, so front() is valid here.
    bool oneLevel =
        std::all_of(b.nuts.begin(), b.nuts.end(), [&](int32_t n) { return n == b.nuts.front(); });
    if (full && oneLevel) b.completed = true;
    return count;
}

// An unknown id leaves `move.nuts` as it was; a move that is not allowed sets it to 0.
bool LevelBoard::ApplyById(LevelMove& move) {
    int from = IndexOfId(move.from), to = IndexOfId(move.to);
    if (from < 0 || to < 0) return false;
    move.nuts = Apply(static_cast<size_t>(from), static_cast<size_t>(to));
    return move.nuts > 0;
}

std::string LevelBoard::Describe() const {
    std::string out;
    for (const LevelBoardScrew& s : screws) {
        out += fmt::format("{}: [{}] /{}{}\n", s.id, fmt::join(s.nuts, " "), s.capacity,
                           s.completed ? " completed" : "");
    }
    return out;
}
