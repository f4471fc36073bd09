#pragma once
// Boards for the level tests, written as (nuts bottom first, capacity) per screw; ids follow
// the order given.

#include <cstdint>
#include <utility>
#include <vector>

#include "Levels/LevelBoard.h"

namespace boards {

inline LevelBoard Make(std::vector<std::pair<std::vector<int32_t>, int32_t>> screws,
                       int32_t spares) {
    LevelBoard board;
    board.spareCount = spares;
    int32_t id = 0;
    for (auto& [nuts, capacity] : screws) board.screws.push_back({id++, capacity, nuts, false});
    return board;
}

}  // namespace boards
