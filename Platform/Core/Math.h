#pragma once
// Vectors and rotations of the engine.
//
// Space: y is up, z is forward, x is right; a positive angle about y turns +z towards +x.
// Euler angles are in degrees and mean: turn about z first, then about x, then about y,
// each about the parent's fixed axes (Rotation = Ry * Rx * Rz). Read back, each angle lies
// in [0, 360). Pitch (x) beyond +-90 degrees reads back as an equivalent triple.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

namespace Math {
inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float Deg2Rad = 1.0f / 57.29578f;

// The rotation of Euler angles (degrees) in the engine's convention.
Quaternion FromEuler(const Vector3& eulerDegrees);
// Euler angles (degrees, each in [0, 360)) of a rotation in the engine's convention.
Vector3 ToEuler(const Quaternion& rotation);
// Angle a wrapped into [0, 360).
float WrapDegrees(float a);
// Whether two vectors are within eps of each other in every component.
bool Approximately(const Vector3& a, const Vector3& b, float eps = 1e-4f);
}  // namespace Math
