#pragma once
// A deliberately plain search over LevelBoard, written apart from the solver's packed
// states, to check the solver's answers on small boards.

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "Levels/LevelBoard.h"

namespace reference {

// A board with its screw order forgotten; a completed screw is only its colour.
inline std::vector<std::vector<int32_t>> Canonical(const LevelBoard& b) {
    std::vector<std::vector<int32_t>> out;
    for (const LevelBoardScrew& s : b.screws) {
        std::vector<int32_t> entry;
        if (s.completed) {
            entry = {0, s.nuts.front()};
        } else {
            entry = {1, s.capacity};
            entry.insert(entry.end(), s.nuts.begin(), s.nuts.end());
        }
        out.push_back(std::move(entry));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Length of a shortest win by breadth-first search, or none; every state is kept.
inline std::optional<int> ShortestWin(const LevelBoard& start) {
    if (start.CompletionTarget() < 1) return std::nullopt;
    std::set<std::vector<std::vector<int32_t>>> seen{Canonical(start)};
    std::deque<std::pair<LevelBoard, int>> queue{{start, 0}};
    while (!queue.empty()) {
        auto [board, depth] = queue.front();
        queue.pop_front();
        if (board.IsWon()) return depth;
        for (size_t a = 0; a < board.screws.size(); ++a)
            for (size_t b = 0; b < board.screws.size(); ++b) {
                LevelBoard next = board;
                if (next.Apply(a, b) == 0) continue;
                if (seen.insert(Canonical(next)).second)
                    queue.emplace_back(std::move(next), depth + 1);
            }
    }
    return std::nullopt;
}

// The states reachable without moving on from a win, each with whether it can still be won.
inline std::map<std::vector<std::vector<int32_t>>, bool> Reachable(const LevelBoard& start) {
    std::map<std::vector<std::vector<int32_t>>, bool> out;
    std::deque<LevelBoard> queue{start};
    out[Canonical(start)] = ShortestWin(start).has_value();
    while (!queue.empty()) {
        LevelBoard board = queue.front();
        queue.pop_front();
        if (board.IsWon()) continue;
        for (size_t a = 0; a < board.screws.size(); ++a)
            for (size_t b = 0; b < board.screws.size(); ++b) {
                LevelBoard next = board;
                if (next.Apply(a, b) == 0) continue;
                auto key = Canonical(next);
                if (out.count(key)) continue;
                out[key] = ShortestWin(next).has_value();
                queue.push_back(std::move(next));
            }
    }
    return out;
}

}  // namespace reference
