#include <gtest/gtest.h>

#include "Platform/Tween/Ease.h"

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    // The middle values are worked from Penner's formulas by hand (back: s = 1.70158, in-out
    // back: s * 1.525), at 0.5 or, for the in-out curves whose 0.5 is always 0.5, at 0.25.
    struct Case {
        const char* name;
        EaseFunction ease;
        float t;
        float expected;
    } cases[] = {
        {"Linear", Ease::Linear, 0.5f, 0.5f},
        {"InQuad", Ease::InQuad, 0.5f, 0.25f},
        {"OutQuad", Ease::OutQuad, 0.5f, 0.75f},
        {"InOutQuad", Ease::InOutQuad, 0.25f, 0.125f},
        {"InCubic", Ease::InCubic, 0.5f, 0.125f},
        {"OutCubic", Ease::OutCubic, 0.5f, 0.875f},
        {"InOutCubic", Ease::InOutCubic, 0.25f, 0.0625f},
        {"InBack", Ease::InBack, 0.5f, -0.0876975f},
        {"OutBack", Ease::OutBack, 0.5f, 1.0876975f},
        {"InOutBack", Ease::InOutBack, 0.25f, -0.0996818f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ease(0.0f), 0.0f) << c.name;
        EXPECT_EQ(c.ease(1.0f), 1.0f) << c.name;
        EXPECT_NEAR(c.ease(c.t), c.expected, 1e-6f) << c.name;
    }
}

TEST(Ease, InOutCurvesAreSymmetricAboutTheMiddle) {
    for (EaseFunction ease : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutBack})
        for (float t : {0.1f, 0.3f, 0.45f}) EXPECT_NEAR(ease(t) + ease(1.0f - t), 1.0f, 1e-6f) << t;
}
