#pragma once
// Where one more screw goes on a board laid out in rows (screws side by side across the
// board, rows one behind the other): it joins the shortest row, the one furthest back of
// the shortest (where the level generator puts a row's extra screw), at the row's right
// end, and that row closes up half a step to the left so that it stays centred where it
// was. A row of four beside a row of three so becomes two rows of four, as the generator
// would have laid out the larger board; the other rows do not move. When even the shortest
// row is full (as many screws as the generator puts in a row), the screw starts a row of its
// own in front of the others, in the middle.

#include <vector>

#include "Platform/Core/Math.h"

class BoardLayout {
public:
    struct Grown {
        // Where each screw given stands now, in the order given, and where the new one goes.
        std::vector<Vector3> positions;
        Vector3 added{0, 0, 0};
    };
    // Screws whose depths differ by less than this stand in one row.
    static constexpr float RowTolerance = 0.5f;
    // The step between two screws of a row when no row holds two screws to measure it by,
    // and between two rows when the board has only one (the generator's).
    static constexpr float DefaultSpacing = 1.0f;
    static constexpr float DefaultRowSpacing = 2.0f;
    // The most screws a row holds (the generator's): a row this long takes no more.
    static constexpr size_t FullRow = 5;

    static Grown WithOneMore(const std::vector<Vector3>& positions);
};
