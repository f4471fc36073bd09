// The reward meter's multiplier at the moments the rewarded button may be pressed.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Platform/App/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Scripts/UI/RewardSystem/RewardSystemController.h"

namespace {
class Meter : public ::testing::Test {
protected:
    Engine engine;
    RewardSystemController* meter = nullptr;
    RectTransform* arrow = nullptr;
    Sequence sweep;

    void SetUp() override {
        CreationScope scope;
        GameObject* root = GameObject::Create("RewardSystem");
        meter = root->AddComponent<RewardSystemController>();
        arrow = GameObject::Create("Arrow", &root->transform)->AddComponent<RectTransform>();
        meter->rewardArrowRectTransform = arrow;
        meter->multiplierTxt = GameObject::Create("Label", &root->transform)->AddComponent<Text>();
        for (int i = 0; i < 7; ++i) {
            auto* image = GameObject::Create("Field", &root->transform)->AddComponent<Image>();
            image->SetEnabled(i == 0);
            meter->rewardImages.push_back(image);
        }
        for (int s = 0; s < 8; ++s)
            meter->rewardPoints.push_back(-420.0f + 120.0f * static_cast<float>(s));
        arrow->anchoredPosition = {-420, 0};
    }
    // Plays the sweep and stops it (as the rewarded press does) `seconds` after it started.
    void PressAfter(double seconds) {
        sweep = meter->ArrowMovementSequence();
        engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5));
        sweep.Kill(false);
    }
    int LitImage() const {
        int lit = -1;
        for (int i = 0; i < 7; ++i)
            if (meter->rewardImages[static_cast<size_t>(i)]->enabled()) lit = lit == -1 ? i : 99;
        return lit;
    }
};
}  // namespace

TEST_F(Meter, DuringTheFirstLegNothingHasChanged) {
    PressAfter(0.2);
    EXPECT_EQ(meter->CurMultiplier(), 2);
    EXPECT_EQ(LitImage(), 0);
}

TEST_F(Meter, OnTheWayFromStopThreeToFourTheArrowsFieldIsPaid) {
    PressAfter(0.85);  // legs end every 0.25 s: stop 3 reached at 0.75 s
    EXPECT_EQ(meter->CurMultiplier(), 5);
    EXPECT_EQ(meter->multiplierTxt->text, "Get X5");
    EXPECT_EQ(LitImage(), 3);  // the x5 field the arrow is crossing
    // Frozen where it is: between stops 3 and 4.
    EXPECT_GT(arrow->anchoredPosition.x, meter->rewardPoints[3]);
    EXPECT_LT(arrow->anchoredPosition.x, meter->rewardPoints[4]);
    const float x = arrow->anchoredPosition.x;
    engine.RunFrames(30);
    EXPECT_EQ(arrow->anchoredPosition.x, x);
    EXPECT_EQ(meter->CurMultiplier(), 5);
}

TEST_F(Meter, BackFromTheFarEndAndBackFromTheMiddle) {
    PressAfter(1.85);  // stop 7 reached at 1.75 s
    EXPECT_EQ(meter->CurMultiplier(), 2);
    EXPECT_EQ(LitImage(), 6);
    SetUp();
    PressAfter(2.6);  // back at stop 4 at 2.5 s
    EXPECT_EQ(meter->CurMultiplier(), 5);
    EXPECT_EQ(LitImage(), 3);
}

// The fields read x2 x3 x4 x5 x4 x3 x2: at every frame of both sweeps, two loops over, one
// field is lit, it is the field the arrow is over (or, at a stop, the one it goes on over),
// and the button and the payout say the same.
TEST_F(Meter, TheArrowTheLitFieldAndTheButtonAlwaysShowWhatIsPaid) {
    const int fieldValue[7] = {2, 3, 4, 5, 4, 3, 2};
    sweep = meter->ArrowMovementSequence();
    float previous = arrow->anchoredPosition.x;
    for (int frame = 1; frame <= 2 * 210; ++frame) {
        engine.RunFrame();
        SCOPED_TRACE(frame);
        const float x = arrow->anchoredPosition.x;
        const float along = (x - meter->rewardPoints[0]) / 120.0f;
        const float stop = std::round(along);
        int under = static_cast<int>(std::floor(along));
        if (std::fabs(along - stop) < 1e-3f)
            under = static_cast<int>(stop) - (x < previous ? 1 : 0);
        under = std::clamp(under, 0, 6);
        previous = x;
        const int lit = LitImage();
        ASSERT_TRUE(lit >= 0 && lit < 7) << lit;
        ASSERT_EQ(lit, under) << "arrow at " << x;
        ASSERT_EQ(fieldValue[lit], meter->CurMultiplier());
        if (frame >= 15) {
            ASSERT_EQ(meter->multiplierTxt->text, fmt::format("Get X{}", meter->CurMultiplier()));
        }
    }
}

// Over a loop the multiplier stands at each value as long as before: the mean is 46 / 14.
TEST_F(Meter, TheMeanOverALoopIsFortySixFourteenths) {
    sweep = meter->ArrowMovementSequence();
    int sum = 0;
    for (int frame = 1; frame <= 210; ++frame) {
        engine.RunFrame();
        sum += meter->CurMultiplier();
    }
    // 15 frames a leg; the value set at a leg's last frame counts from that frame on.
    EXPECT_EQ(sum, 46 * 15);
}

TEST_F(Meter, StopFourComesAfterOneSecondAndTheSweepLoops) {
    sweep = meter->ArrowMovementSequence();
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(arrow->anchoredPosition.x, meter->rewardPoints[4]);
    EXPECT_EQ(meter->CurMultiplier(), 4);  // going on over field 4
    engine.RunFrames(150);  // 3.5 s: a whole loop, back at stop 0 with image 0 alone on
    EXPECT_FLOAT_EQ(arrow->anchoredPosition.x, meter->rewardPoints[0]);
    EXPECT_EQ(LitImage(), 0);
    EXPECT_TRUE(sweep.IsActive());
}
