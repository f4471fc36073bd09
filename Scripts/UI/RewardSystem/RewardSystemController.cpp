#include "Scripts/UI/RewardSystem/RewardSystemController.h"

#include <fmt/format.h>

#include "Platform/UI/UITweens.h"

namespace {
struct LegSpec {
    int stop;
    int multiplier;  // 0: unchanged, and the label is not updated
    int off, on;     // -1: none
};
// Field i (between stops i and i + 1) reads x2 x3 x4 x5 x4 x3 x2. Each stop the arrow reaches
// pays, and lights, the field it goes on over: out, stops 1 to 6 enter fields 1 to 6 (x3 x4 x5
// x4 x3 x2) and the far end keeps x2; back, stops 6 to 1 enter fields 5 to 0 (x3 x4 x5 x4 x3
// x2) and the start keeps x2. So the arrow, the lit field, the button and the payout agree at
// every moment of the sweep.
constexpr LegSpec kLegs[14] = {
    {1, 3, 0, 1}, {2, 4, 1, 2},   {3, 5, 2, 3}, {4, 4, 3, 4}, {5, 3, 4, 5},
    {6, 2, 5, 6}, {7, 2, -1, -1}, {6, 3, 6, 5}, {5, 4, 5, 4}, {4, 5, 4, 3},
    {3, 4, 3, 2}, {2, 3, 2, 1},   {1, 2, 1, 0}, {0, 0, 1, 0},
};
}  // namespace

Sequence RewardSystemController::ArrowMovementSequence() {
    Sequence seq = Tweens::NewSequence();
    RectTransform* arrow = rewardArrowRectTransform.Get();
    if (!arrow || rewardPoints.size() < 8) return seq;
    for (const LegSpec& leg : kLegs) {
        seq.Append(Tweens::AnchorPosX(*arrow, rewardPoints[static_cast<size_t>(leg.stop)],
                                      rewardArrowSpeed)
                       .SetEase(Ease::Linear)
                       .OnComplete([this, leg] { Leg(leg.multiplier, leg.off, leg.on); }));
    }
    seq.SetLoops(Sequence::Endless, LoopType::Restart);
    return seq;
}

void RewardSystemController::Leg(int multiplier, int off, int on) {
    if (multiplier != 0) {
        curMultiplier = multiplier;
        UpdateRewardText();
    }
    if (off >= 0) SwitchImage(off, false);
    if (on >= 0) SwitchImage(on, true);
}

void RewardSystemController::SwitchImage(int index, bool on) {
    const auto i = static_cast<size_t>(index);
    if (i < rewardImages.size())
        if (Image* image = rewardImages[i].Get()) image->SetEnabled(on);
    if (i < rewardLabels.size())
        if (Text* label = rewardLabels[i].Get())
            label->color = on ? litLabelColor : plainLabelColor;
}

void RewardSystemController::UpdateRewardText() {
    if (Text* t = multiplierTxt.Get()) t->text = fmt::format("Get X{}", curMultiplier);
}
