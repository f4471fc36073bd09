#pragma once
// An axis-aligned rectangle: its lower-left corner and its size. An empty rectangle (zero
// width or height) contains no point.

#include <algorithm>

#include "Platform/Core/Math.h"

struct Rect {
    Vector2 min{0, 0};
    Vector2 size{0, 0};

    Vector2 Max() const { return min + size; }
    Vector2 Center() const { return min + size * 0.5f; }
    bool IsEmpty() const { return size.x <= 0 || size.y <= 0; }
    // Lower and left edges belong to the rectangle, upper and right edges do not, so two
    // rectangles that touch never both contain the point on their shared edge.
    bool Contains(Vector2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    // Whether the whole of other lies inside this one.
    bool Contains(const Rect& other) const {
        return other.min.x >= min.x && other.min.y >= min.y && other.Max().x <= Max().x &&
               other.Max().y <= Max().y;
    }
    // What the two have in common; an empty rectangle when they don't meet.
    Rect Intersect(const Rect& other) const {
        const Vector2 lo = glm::max(min, other.min), hi = glm::min(Max(), other.Max());
        return {lo, glm::max(hi - lo, Vector2(0, 0))};
    }
    bool operator==(const Rect&) const = default;
};
