#pragma once
// The animatable properties of a transform. The target they are read from and written to is
// the transform's GameObject, so an animation of them ends with the object.

#include "Platform/Core/AnimatedProperty.h"

namespace TransformProperties {
extern const AnimatedProperty Position;          // world position
extern const AnimatedProperty LocalPosition;     // position under the parent
extern const AnimatedProperty LocalScale;        // scale under the parent
extern const AnimatedProperty LocalEulerAngles;  // rotation under the parent, degrees
extern const AnimatedProperty EulerAngles;       // world rotation, degrees
}  // namespace TransformProperties
