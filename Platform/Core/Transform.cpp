/*
 * Works out world position, rotation and scale by recursion up the parent chain, and turns world
 * values back into local ones when they are set. Only local values are stored, so each world
 * setter first converts into the parent's space. SetParent keeps the parent link and both child
 * lists in step, and tells World when the move changes whether the object is active.
 */
#include "Platform/Core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "Platform/Core/World.h"

namespace {
// Inverse of a scale factor; a zero scale (a hidden panel) maps everything to 0
// instead of infinity.
float SafeInverse(float s) {
    return std::fabs(s) < 1e-12f ? 0.0f : 1.0f / s;
}
}  // namespace

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Read from the right: scale, then rotation, then translation, the same order TransformPoint
    // applies by hand.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) *
                      glm::mat4_cast(_localRotation) * glm::scale(glm::mat4(1.0f), _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // With scale 2, no rotation and position x = 5, a local x of 1 becomes 1 * 2 + 5 = 7.
    Vector3 p = _localRotation * (local * _localScale) + _localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes TransformPoint in reverse, outermost parent first: x = 7 less position 5 is 2, and
    // divided by scale 2 is 1.
    Vector3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    Vector3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    return {unrotated.x * SafeInverse(_localScale.x), unrotated.y * SafeInverse(_localScale.y),
            unrotated.z * SafeInverse(_localScale.z)};
}

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    _localPosition = _parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    Quaternion q = _parent ? glm::inverse(_parent->Rotation()) * worldRotation : worldRotation;
    _localRotation = glm::normalize(q);
}

Vector3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    // The index counts places after the removal: in A, B, C, moving A to 1 gives B, A, C.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    const auto at = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + at, this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    // Refuse a cycle: a parent can't become its own descendant.
    if (parent && parent->IsChildOf(this)) return;
    // World values and the active state must be read before the link changes, as they depend on
    // the old parents.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    const bool wasActive = _owner && _owner->ActiveInHierarchy();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // The new parent's scale is divided out: world scale 2 under a parent of 4 gives local
        // 0.5, and a parent axis of 0 gives 0.
        Vector3 ps = _parent ? _parent->LossyScale() : Vector3(1, 1, 1);
        _localScale = {worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y),
                       worldScale.z * SafeInverse(ps.z)};
    }
    // Moved under an inactive parent or out from under one: the enable hooks follow. (Awake
    // still waits for an activation.)
    if (_owner && _owner->ActiveInHierarchy() != wasActive) World::RefreshLive(_owner);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at the transform itself, so it counts as its own child here; a null ancestor
    // gives false.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}
