#pragma once
// The lose screen: restart the level (perhaps after an interstitial), or watch a rewarded
// advertisement and move on to the next level.

#include "Scripts/UI/LevelEndScreenBase.h"

class UIEventSo;

class LevelFailScreenController : public LevelEndScreenBase {
public:
    UIEventSo* uiEventSo = nullptr;

    // The argument is not used.
    void OpenScreen(int rewardCount) override;

protected:
    void OnStandardButtonClicked() override;
    void OnRewardedButtonClicked() override;
};
