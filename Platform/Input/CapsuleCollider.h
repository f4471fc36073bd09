#pragma once
// A capsule: a segment along one local axis with a radius, rounded at both ends.

#include "Platform/Input/Collider.h"

class CapsuleCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, including the round caps
    int direction = 1;    // 0: x, 1: y, 2: z

    bool Intersect(const Ray& ray, float maxDistance, float& distance) const override;
    Vector3 WorldCenter() const override { return transform().TransformPoint(center); }
};
