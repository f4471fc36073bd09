#pragma once
// A box: centre and size in its object's local space.

#include "Platform/Input/Collider.h"

class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    bool Intersect(const Ray& ray, float maxDistance, float& distance) const override;
    Vector3 WorldCenter() const override { return transform().TransformPoint(center); }
};
