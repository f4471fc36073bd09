#include "Scripts/Screw/BoardLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// The step between neighbours of a row, left to right: the middle one of its gaps, so that
// one odd gap of a hand-made row does not set it.
float RowSpacing(const std::vector<Vector3>& positions, const std::vector<size_t>& row) {
    std::vector<float> gaps;
    for (size_t i = 1; i < row.size(); ++i)
        gaps.push_back(positions[row[i]].x - positions[row[i - 1]].x);
    if (gaps.empty()) return 0;
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2),
                     gaps.end());
    return gaps[gaps.size() / 2];
}
}  // namespace

BoardLayout::Grown BoardLayout::WithOneMore(const std::vector<Vector3>& positions) {
    Grown out;
    out.positions = positions;
    if (positions.empty()) return out;

    // The rows, front (smallest depth) to back, each left to right.
    std::vector<size_t> order(positions.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return positions[a].z < positions[b].z; });
    std::vector<std::vector<size_t>> rows;
    for (size_t i : order) {
        if (rows.empty() || positions[i].z - positions[rows.back().front()].z >= RowTolerance)
            rows.emplace_back();
        rows.back().push_back(i);
    }
    for (auto& row : rows)
        std::stable_sort(row.begin(), row.end(),
                         [&](size_t a, size_t b) { return positions[a].x < positions[b].x; });

    // The shortest row; of equal ones the furthest back.
    size_t chosen = 0;
    for (size_t r = 1; r < rows.size(); ++r)
        if (rows[r].size() <= rows[chosen].size()) chosen = r;
    const std::vector<size_t>& row = rows[chosen];

    if (row.size() >= FullRow) {
        // A row of its own, in front, under the middle of the board.
        float x0 = positions[0].x, x1 = x0;
        for (const Vector3& p : positions) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
        }
        const std::vector<size_t>& front = rows.front();
        float depth = DefaultRowSpacing;
        if (rows.size() > 1) depth = positions[rows[1].front()].z - positions[front.front()].z;
        out.added = {0.5f * (x0 + x1), positions[front.front()].y,
                     positions[front.front()].z - depth};
        return out;
    }

    float spacing = RowSpacing(positions, row);
    if (spacing <= 0) {
        // A row of one: the narrowest step of the other rows.
        for (const auto& other : rows) {
            const float s = RowSpacing(positions, other);
            if (s > 0 && (spacing <= 0 || s < spacing)) spacing = s;
        }
    }
    if (spacing <= 0) spacing = DefaultSpacing;

    for (size_t i : row) out.positions[i].x -= 0.5f * spacing;
    const Vector3& last = positions[row.back()];
    float depth = 0;
    for (size_t i : row) depth += positions[i].z;
    out.added = {last.x + 0.5f * spacing, last.y, depth / static_cast<float>(row.size())};
    return out;
}
