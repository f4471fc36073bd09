/*
 * Hides the screen at Start, routes its two buttons to the derived screen's handlers and switches
 * them on and off, with a task that waits for an advertisement before offering the rewarded choice
 * again.
 */
#include "Scripts/UI/LevelEndScreenBase.h"

#include "Scripts/Managers/AdManager.h"

void LevelEndScreenBase::Start() {
    transform().SetLocalScale({0, 0, 0});
    if (Button* b = standardButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&LevelEndScreenBase::OnStandardButtonClicked>(this));
    if (Button* b = rewardedButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&LevelEndScreenBase::OnRewardedButtonClicked>(this));
}

void LevelEndScreenBase::SetInteractable(const Ref<Button>& button, bool interactable) {
    if (Button* b = button.Get()) b->interactable = interactable;
}

void LevelEndScreenBase::OfferRewardedWhenReady() {
    // Ends an earlier wait, so that repeated calls leave one pending.
    _rewardedBack.Kill();
    _rewardedBack = Tasks::Start(*this, RewardedBackWhenReady());
}

Task LevelEndScreenBase::RewardedBackWhenReady() {
    co_await AdManager::UntilRewardedAdReady();
    // Looked at after the wait: if the standard choice was taken meanwhile, the rewarded button is
    // left alone.
    const Button* standard = standardButton.Get();
    if (standard && standard->interactable) SetInteractable(rewardedButton, true);
}

void LevelEndScreenBase::DisableButtons() {
    SetInteractable(rewardedButton, false);
    SetInteractable(standardButton, false);
}
