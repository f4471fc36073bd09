#include "Scripts/UI/RewardSystem/RewardSystemController.h"

#include <fmt/format.h>

#include "Platform/UI/UITweens.h"

namespace {
struct LegSpec {
    int stop;
    int multiplier;  // 0: unchanged, and the label is not updated
    int off, on;     // -1: none
};
constexpr LegSpec kLegs[14] = {
    {1, 2, 0, 1}, {2, 3, 1, 2}, {3, 4, 2, 3}, {4, 5, 3, 4}, {5, 4, 4, 5}, {6, 3, 5, 6}, {7, 2, -1, -1},
    {6, 3, 6, 5}, {5, 4, 5, 4}, {4, 5, 4, 3}, {3, 4, 3, 2}, {2, 3, 2, 1}, {1, 2, 1, 0}, {0, 0, 1, 0},
};
}  // namespace

Sequence RewardSystemController::ArrowMovementSequence() {
    Sequence seq = Tweens::NewSequence();
    RectTransform* arrow = rewardArrowRectTransform.Get();
    if (!arrow || rewardPoints.size() < 8) return seq;
    for (const LegSpec& leg : kLegs) {
        seq.Append(Tweens::AnchorPosX(*arrow, rewardPoints[static_cast<size_t>(leg.stop)], rewardArrowSpeed)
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
    if (index < static_cast<int>(rewardImages.size()))
        if (Image* image = rewardImages[static_cast<size_t>(index)].Get()) image->SetEnabled(on);
}

void RewardSystemController::UpdateRewardText() {
    if (Text* t = multiplierTxt.Get()) t->text = fmt::format("Get X{}", curMultiplier);
}
