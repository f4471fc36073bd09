/*
 * Defines the properties an animation can drive on a transform, each a name with a getter and a
 * setter. Both go through TransformOf to the target's transform, so writes pass through its own
 * Set methods.
 */
#include "Platform/Core/TransformProperties.h"

#include "Platform/Core/GameObject.h"

namespace {
Transform& TransformOf(Object& target) {
    // The cast is unchecked: the target has to be a GameObject, and passing a Component here would
    // be undefined behaviour.
    return static_cast<GameObject&>(target).transform;
}
}  // namespace

namespace TransformProperties {
const AnimatedProperty Position{"position", [](Object& o) { return TransformOf(o).Position(); },
                                [](Object& o, const Vector3& v) { TransformOf(o).SetPosition(v); }};
const AnimatedProperty LocalPosition{
    "localPosition", [](Object& o) { return TransformOf(o).LocalPosition(); },
    [](Object& o, const Vector3& v) { TransformOf(o).SetLocalPosition(v); }};
const AnimatedProperty LocalScale{
    "localScale", [](Object& o) { return TransformOf(o).LocalScale(); },
    [](Object& o, const Vector3& v) { TransformOf(o).SetLocalScale(v); }};
const AnimatedProperty LocalEulerAngles{
    "localEulerAngles", [](Object& o) { return TransformOf(o).LocalEulerAngles(); },
    [](Object& o, const Vector3& v) { TransformOf(o).SetLocalEulerAngles(v); }};
const AnimatedProperty EulerAngles{
    "eulerAngles", [](Object& o) { return TransformOf(o).EulerAngles(); },
    [](Object& o, const Vector3& v) { TransformOf(o).SetEulerAngles(v); }};
}  // namespace TransformProperties
