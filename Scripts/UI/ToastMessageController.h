#pragma once
// A short message that fades in, stays a moment and fades out: no rewarded advertisement
// ready, nothing to undo, no way left to win the board. The last goes at once when a
// power-up changes the board under it (an undo, the extra screw): it may no longer hold.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/Tasks/Task.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"

class AdEventSo;
class NutTransferData;
class PowerUpEventSo;
class ScrewEventSo;

class ToastMessageController : public Component {
public:
    AdEventSo* adEventSo = nullptr;
    PowerUpEventSo* powerUpEventSo = nullptr;
    ScrewEventSo* screwEventSo = nullptr;
    Ref<CanvasGroup> canvasGroup;
    Ref<Text> toastMessageTxt;

    void Start() override;
    void SetTextAndShow(const std::string& text, int holdMs = 1000);

private:
    void AdEventSo_OnRewardedAdNotReady();
    void PowerUpEventSo_OnCantRollback();
    void ScrewEventSo_OnNoMovesLeft();
    void PowerUpEventSo_OnRollbackPowerUp(const std::shared_ptr<NutTransferData>& move);
    void PowerUpEventSo_OnAddScrewPowerUp();
    void WithdrawNoMovesLeft();
    Task Show(std::string text, int holdMs);
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
