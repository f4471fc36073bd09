#pragma once
// The win screen: the level's reward counting up, the multiplier meter, and two choices:
// take the reward (perhaps after an interstitial), or watch a rewarded advertisement for the
// reward times the multiplier under the arrow.

#include "Platform/Tween/Tweens.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"
#include "Scripts/UI/LevelEndScreenBase.h"

class RewardSystemController;
class UIEventSo;

class LevelCompletedScreen : public LevelEndScreenBase {
public:
    UIEventSo* uiEventSo = nullptr;
    Ref<Text> rewardText;
    Ref<RectTransform> rewardRectTransform;
    Ref<RectTransform> rewardSystemRectTransform;
    Ref<RewardSystemController> rewardSystemController;
    int moneyCount = 0;

    void OpenScreen(int rewardCount) override;

protected:
    void OnStandardButtonClicked() override;
    void OnRewardedButtonClicked() override;

private:
    void TakeReward();
    void Payout();
    static void ScaleUp(Transform& t, float seconds, std::function<void()> then);

    Sequence _rewardMeterSequence;
    bool _isInter = true;
};
