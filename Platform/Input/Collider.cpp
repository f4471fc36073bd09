/*
 * Answers ray casts by testing the ray against each listed collider and keeping the nearest hit.
 * Colliders enter the run's list on construction and leave it on destruction, so the list is in
 * creation order. Physics::Raycast filters them by state and layer, then calls the shape's
 * Intersect with the best distance so far as its limit. Distances are in world units, which relies
 * on the ray direction having unit length.
 */
#include "Platform/Input/Collider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Input/BoxCollider.h"
#include "Platform/Input/CapsuleCollider.h"
#include "Platform/Input/Physics.h"

// Sections: the collider list; box; capsule; ray casts.

namespace {
std::vector<Collider*>& List() {
    return RunState<ColliderListState>::Get().colliders;
}

// Nearest t >= 0 at which the ray meets a sphere, if it does.
bool RaySphere(const Ray& r, const Vector3& c, float radius, float& t) {
    // Solves t*t + 2*b*t + cc = 0, which holds only for a unit direction. From 5 units away, aimed
    // at the centre of a sphere of radius 1: b = -5, cc = 24, disc = 1, so t0 = 4.
    Vector3 oc = r.origin - c;
    float b = glm::dot(oc, r.direction);
    float cc = glm::dot(oc, oc) - radius * radius;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float s = std::sqrt(disc);
    float t0 = -b - s, t1 = -b + s;
    // Both crossings lie behind the origin.
    if (t1 < 0) return false;
    t = t0 >= 0 ? t0 : 0;  // starting inside counts as a hit at once
    return true;
}
}  // namespace

Collider::Collider() {
    List().push_back(this);
}

Collider::~Collider() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<Collider*>& Collider::All() {
    return List();
}

bool BoxCollider::Intersect(const Ray& ray, float maxDistance, float& distance) const {
    // Slab test in the box's local space; the hit point is taken back to world space so the
    // distance is in world units whatever the scale.
    Vector3 o = transform().InverseTransformPoint(ray.origin);
    Vector3 far = transform().InverseTransformPoint(ray.origin + ray.direction);
    // Left unnormalised on purpose: local d carries the scale, so t still counts world units.
    Vector3 d = far - o;
    Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    // Starting tmin at 0 rejects boxes behind the origin and gives distance 0 when the ray starts
    // inside.
    float tmin = 0.0f, tmax = 1e30f;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of faces never crosses them, so it misses unless it already
        // starts between them.
        if (std::fabs(d[a]) < 1e-12f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return false;
            continue;
        }
        float inv = 1.0f / d[a];
        float t0 = (lo[a] - o[a]) * inv, t1 = (hi[a] - o[a]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        tmin = std::max(tmin, t0);
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return false;
    }
    // t runs in units of the world direction, which has unit length.
    Vector3 worldHit = transform().TransformPoint(o + d * tmin);
    distance = glm::length(worldHit - ray.origin);
    return distance <= maxDistance;
}

bool CapsuleCollider::Intersect(const Ray& ray, float maxDistance, float& distance) const {
    Vector3 axis(0, 0, 0);
    axis[direction < 0 || direction > 2 ? 1 : direction] = 1.0f;
    Vector3 scale = glm::abs(transform().LossyScale());
    int ax = direction < 0 || direction > 2 ? 1 : direction;
    float radialScale = 0;
    for (int a = 0; a < 3; ++a)
        if (a != ax) radialScale = std::max(radialScale, scale[a]);
    float r = radius * radialScale;
    // Never shorter than the radius, so a squat capsule becomes a sphere. At scale 1, height 2 and
    // radius 0.5 give half = 1 and cap centres 0.5 either side of the centre.
    float half = std::max(height * 0.5f * scale[ax], r);
    Vector3 c = transform().TransformPoint(center);
    Vector3 w = glm::normalize(transform().Rotation() * axis);
    Vector3 a = c - w * (half - r), b = c + w * (half - r);

    float best = 1e30f;
    bool hit = false;
    // The cylinder between the two cap centres.
    Vector3 ab = b - a, ao = ray.origin - a;
    float abab = glm::dot(ab, ab);
    if (abab > 1e-12f) {
        // Removing the parts along the axis leaves a 2D ray-against-circle problem, solved as a
        // quadratic in t.
        Vector3 dPerp = ray.direction - ab * (glm::dot(ray.direction, ab) / abab);
        Vector3 oPerp = ao - ab * (glm::dot(ao, ab) / abab);
        float qa = glm::dot(dPerp, dPerp), qb = 2 * glm::dot(dPerp, oPerp),
              qc = glm::dot(oPerp, oPerp) - r * r;
        if (qa > 1e-12f) {
            float disc = qb * qb - 4 * qa * qc;
            if (disc >= 0) {
                float t = (-qb - std::sqrt(disc)) / (2 * qa);
                if (t < 0 && qc <= 0) t = 0;
                // Position between the cap centres, 0 at a and 1 at b; hits beyond either end are
                // left to the spheres.
                float along = glm::dot(ao + ray.direction * t, ab) / abab;
                if (t >= 0 && along >= 0 && along <= 1) {
                    best = t;
                    hit = true;
                }
            }
        }
    }
    float t;
    if (RaySphere(ray, a, r, t) && t < best) best = t, hit = true;
    if (RaySphere(ray, b, r, t) && t < best) best = t, hit = true;
    if (!hit || best > maxDistance) return false;
    distance = best;
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    float best = maxDistance;
    for (Collider* c : Collider::All()) {
        // Destroyed colliders remain listed until their memory is released.
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        int layer = c->gameObject()->layer;
        // The range test comes first because shifting by a negative or too large count is
        // undefined.
        if (layer < 0 || layer > 31 || !(layerMask & (1 << layer))) continue;
        float d;
        // The first hit may lie exactly at maxDistance; later ones must be strictly nearer, so
        // ties go to the collider made first.
        if (c->Intersect(ray, best, d) && (!found || d < best)) {
            found = true;
            best = d;
            hit.collider = c;
            hit.distance = d;
            hit.point = ray.GetPoint(d);
        }
    }
    return found;
}
