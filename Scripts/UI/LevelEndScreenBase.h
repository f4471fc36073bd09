#pragma once
// What the win and lose screens share: the whole screen's opacity, the text block's opacity
// and the two buttons, a standard (free) choice and a rewarded one. A screen is hidden at
// scale zero from its first frame and shown by OpenScreen.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/Tasks/Task.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"

class LevelEndScreenBase : public Component {
public:
    Ref<CanvasGroup> canvasGroup;
    Ref<Button> standardButton;
    Ref<Button> rewardedButton;
    Ref<CanvasGroup> textCanvasGroup;

    void Start() override;
    // Shows the screen and plays its opening.
    virtual void OpenScreen(int rewardCount) = 0;

protected:
    virtual void OnStandardButtonClicked() = 0;
    virtual void OnRewardedButtonClicked() = 0;
    // Both choices off, the rewarded one first.
    void DisableButtons();
    static void SetInteractable(const Ref<Button>& button, bool interactable);
    // After the rewarded choice's advertisement did not play: the rewarded button comes back
    // once one is ready again, while the standard choice still waits on the player.
    void OfferRewardedWhenReady();

private:
    Task RewardedBackWhenReady();
    TaskHandle _rewardedBack;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
