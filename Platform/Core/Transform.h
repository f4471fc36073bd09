#pragma once
// Where an object stands: local position, rotation and scale under its parent.
//
// World values are worked out from the parent chain when read; nothing is cached, so a
// change anywhere up the chain is seen at once. Euler angles follow Math.h's convention.

#include <vector>

#include "Platform/Core/Math.h"

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : _owner(owner) {}

    GameObject* gameObject() const { return _owner; }

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) { _localPosition = p; }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) { _localRotation = glm::normalize(q); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) { _localScale = s; }
    Vector3 LocalEulerAngles() const { return Math::ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vector3& e) { _localRotation = Math::FromEuler(e); }

    Vector3 Position() const;
    void SetPosition(const Vector3& worldPosition);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& worldRotation);
    Vector3 EulerAngles() const { return Math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Math::FromEuler(e)); }
    // The world scale, ignoring any skew from rotated, non-uniformly scaled parents.
    Vector3 LossyScale() const;

    // Local-to-world matrix (translation * rotation * scale down the chain).
    glm::mat4 LocalToWorldMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }

    Transform* Parent() const { return _parent; }
    // Moves under a new parent (nullptr for the scene root). With worldPositionStays the
    // object keeps its world position, rotation and scale; otherwise it keeps its local ones.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    // Its place among its parent's children (they are drawn in that order); 0 at the scene root.
    int SiblingIndex() const;
    // Moves it to that place among its siblings, clamped to the last; the others keep their order.
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* ancestor) const;

private:
    friend class World;
    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1, 1, 1};
};
