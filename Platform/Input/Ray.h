#pragma once
// A ray and what a ray cast hits.

#include "Platform/Core/Math.h"

class Collider;

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    float distance = 0;
};
