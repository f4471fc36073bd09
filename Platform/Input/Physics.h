#pragma once
// Ray casts against the colliders of a layer mask.

#include "Platform/Input/Ray.h"

class Physics {
public:
    // The nearest collider of an active, enabled object on a layer of layerMask that the
    // ray meets within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);
};
