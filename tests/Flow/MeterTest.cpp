// The reward meter's multiplier at the moments the rewarded button may be pressed.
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

TEST_F(Meter, OnTheWayFromStopThreeToFourTheMultiplierIsFour) {
    PressAfter(0.85);  // legs end every 0.25 s: stop 3 reached at 0.75 s
    EXPECT_EQ(meter->CurMultiplier(), 4);
    EXPECT_EQ(meter->multiplierTxt->text, "Get X4");
    EXPECT_EQ(LitImage(), 2);  // the x4 field the arrow has just crossed
    // Frozen where it is: between stops 3 and 4.
    EXPECT_GT(arrow->anchoredPosition.x, meter->rewardPoints[3]);
    EXPECT_LT(arrow->anchoredPosition.x, meter->rewardPoints[4]);
    const float x = arrow->anchoredPosition.x;
    engine.RunFrames(30);
    EXPECT_EQ(arrow->anchoredPosition.x, x);
    EXPECT_EQ(meter->CurMultiplier(), 4);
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
// field is lit and it, the button and the payout agree.
TEST_F(Meter, TheLitFieldAndTheButtonAlwaysShowWhatIsPaid) {
    const int fieldValue[7] = {2, 3, 4, 5, 4, 3, 2};
    sweep = meter->ArrowMovementSequence();
    for (int frame = 1; frame <= 2 * 210; ++frame) {
        engine.RunFrame();
        SCOPED_TRACE(frame);
        const int lit = LitImage();
        ASSERT_TRUE(lit >= 0 && lit < 7) << lit;
        ASSERT_EQ(fieldValue[lit], meter->CurMultiplier());
        if (frame >= 15) {
            ASSERT_EQ(meter->multiplierTxt->text, fmt::format("Get X{}", meter->CurMultiplier()));
        }
    }
}

TEST_F(Meter, StopFourComesAfterOneSecondAndTheSweepLoops) {
    sweep = meter->ArrowMovementSequence();
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(arrow->anchoredPosition.x, meter->rewardPoints[4]);
    EXPECT_EQ(meter->CurMultiplier(), 5);
    engine.RunFrames(150);  // 3.5 s: a whole loop, back at stop 0 with image 0 alone on
    EXPECT_FLOAT_EQ(arrow->anchoredPosition.x, meter->rewardPoints[0]);
    EXPECT_EQ(LitImage(), 0);
    EXPECT_TRUE(sweep.IsActive());
}
