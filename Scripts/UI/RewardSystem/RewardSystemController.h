#pragma once
// The win screen's multiplier meter: an arrow sweeping over seven fields, x2 at the ends to
// x5 in the middle. The multiplier changes only when a leg of the sweep completes, and the
// lit field, the one under the arrow, is always the one that multiplier pays.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"

class RewardSystemController : public Component {
public:
    Ref<Text> multiplierTxt;
    Ref<RectTransform> rewardArrowRectTransform;
    // At least 7 images and 8 stops.
    std::vector<Ref<Image>> rewardImages;
    // The fields' labels, drawn over the images; a lit field's label takes the lit colour so
    // it stays readable on the light.
    std::vector<Ref<Text>> rewardLabels;
    glm::vec4 litLabelColor{0.08f, 0.09f, 0.14f, 1};
    glm::vec4 plainLabelColor{1, 1, 1, 1};
    std::vector<float> rewardPoints;
    // The length of every leg between two stops, in seconds.
    float rewardArrowSpeed = 0.25f;
    int curMultiplier = 2;

    // A new endless sweep out to stop 7 and back to stop 0, fourteen legs; the caller plays
    // it and kills it.
    Sequence ArrowMovementSequence();
    int CurMultiplier() const { return curMultiplier; }

private:
    void UpdateRewardText();
    void Leg(int multiplier, int off, int on);
    void SwitchImage(int index, bool on);
};
