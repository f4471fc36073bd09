#include "Platform/Core/Math.h"

#include <cmath>

namespace Math {

Quaternion FromEuler(const Vector3& e) {
    Quaternion qx = glm::angleAxis(e.x * Deg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(e.y * Deg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(e.z * Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

float WrapDegrees(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    // fmod of a tiny negative can round up to exactly 360.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vector3 ToEuler(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Rotation matrix of R = Ry * Rx * Rz; solve for the three angles.
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    float m12 = m[2][1];  // row 1, col 2 = -sin(x)
    float sx = -m12;
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]);  // sin(y)cos(x), cos(y)cos(x)
        z = std::atan2(m[0][1], m[1][1]);  // cos(x)sin(z), cos(x)cos(z)
    } else {
        // Gimbal lock: put the whole turn about the vertical into y.
        z = 0;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(x * Rad2Deg), WrapDegrees(y * Rad2Deg), WrapDegrees(z * Rad2Deg)};
}

bool Approximately(const Vector3& a, const Vector3& b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
           std::fabs(a.z - b.z) <= eps;
}

}  // namespace Math
