/*
 * Cameras list themselves in the run's state from constructor to destructor, and main() picks from
 * that list. The two conversions undo each other through coordinates running from -1 to 1 across
 * the screen. Both take the same half-angle tangent and aspect, so they must change together.
 */
#include "Platform/Input/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Core/Screen.h"

namespace {
std::vector<Camera*>& Cameras() {
    return RunState<CameraListState>::Get().cameras;
}
}  // namespace

Camera::Camera() {
    Cameras().push_back(this);
}

Camera::~Camera() {
    auto& c = Cameras();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    // With a width of 1920, x = 1440 gives 2 * 1440 / 1920 - 1 = 0.5, halfway from centre to right
    // edge.
    float ndcX = 2.0f * screenPoint.x / static_cast<float>(Screen::width()) - 1.0f;
    float ndcY = 2.0f * screenPoint.y / static_cast<float>(Screen::height()) - 1.0f;
    float tanHalf = std::tan(fieldOfView * 0.5f * Math::Deg2Rad);
    Vector3 local(ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f);
    Ray r;
    r.origin = transform().Position();
    r.direction = glm::normalize(transform().Rotation() * local);
    return r;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 local = glm::inverse(transform().Rotation()) * (world - transform().Position());
    float tanHalf = std::tan(fieldOfView * 0.5f * Math::Deg2Rad);
    // Level with the camera the projection would divide by almost zero, so x and y are returned as
    // 0.
    if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
    float ndcX = local.x / (local.z * tanHalf * Aspect());
    float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

// A destroyed camera stays listed until its memory goes, hence the IsDestroyed test.
Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->isMain && !c->IsDestroyed() && c->isActiveAndEnabled()) return c;
    return nullptr;
}
