#pragma once
// A collision shape on its object's layer, for ray casts. Box and capsule shapes derive
// from it; the shape is placed by its object's transform. The colliders are the run's: a new
// engine has none.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/RunState.h"
#include "Platform/Input/Ray.h"

class Collider;

// The colliders of one run, in the order they were made (the Engine holds it; see RunState.h).
struct ColliderListState {
    std::vector<Collider*> colliders;
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Distance along the ray to the first point of the shape, if the ray meets it within
    // maxDistance.
    virtual bool Intersect(const Ray& ray, float maxDistance, float& distance) const = 0;
    // The shape's centre in world space.
    virtual Vector3 WorldCenter() const = 0;

    // Every collider of the run, in the order they were made.
    static const std::vector<Collider*>& All();
};
