/*
 * Checks angle conversion mostly by its effect on rotations and vectors, so different Euler
 * triples for the same rotation still pass.
 */
#include <gtest/gtest.h>

#include "Platform/Core/Math.h"

TEST(Math, EulerRoundTripsThroughQuaternion) {
    const Vector3 cases[] = {{0, 0, 0},    {0, 90, 0},     {30, 45, 60},
                             {10, 350, 5}, {80, 200, 300}, {0, 0, 180}};
    for (auto e : cases) {
        Quaternion q = Math::FromEuler(e);
        Quaternion back = Math::FromEuler(Math::ToEuler(q));
        // q and -q are the same rotation, so only the size of the dot product counts; it is 1 for
        // equal rotations.
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_TRUE(
        Math::Approximately(Math::ToEuler(Math::FromEuler({30, 45, 60})), {30, 45, 60}, 1e-3f));
}

TEST(Math, PositiveYawTurnsForwardTowardsRight) {
    Vector3 f = Math::FromEuler({0, 90, 0}) * Vector3(0, 0, 1);
    EXPECT_TRUE(Math::Approximately(f, {1, 0, 0}));
    // z first, then x, then y: a roll of 90 then a yaw of 90 sends right (x) to up... (y)
    Vector3 r = Math::FromEuler({0, 90, 90}) * Vector3(1, 0, 0);
    EXPECT_TRUE(Math::Approximately(r, {0, 1, 0}));
}

TEST(Math, AnglesReadBackInZeroTo360) {
    // A yaw of -90 reads back as -90 + 360 = 270.
    Vector3 e = Math::ToEuler(Math::FromEuler({0, -90, 0}));
    EXPECT_NEAR(e.y, 270.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Math::WrapDegrees(-360.0f), 0.0f);
    // Two full turns come off: 725 - 720 = 5.
    EXPECT_FLOAT_EQ(Math::WrapDegrees(725.0f), 5.0f);
}
