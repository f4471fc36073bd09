#include "Scripts/UI/ToastMessageController.h"

#include "Platform/Tween/Tweens.h"
#include "Platform/UI/UITweens.h"
#include "Scripts/Data/AdEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"

void ToastMessageController::Start() {
    adEventSo->OnRewardedAdNotReady.Subscribe<&ToastMessageController::AdEventSo_OnRewardedAdNotReady>(this);
    powerUpEventSo->OnCantRollback.Subscribe<&ToastMessageController::PowerUpEventSo_OnCantRollback>(this);
    _subscribed = true;
}

void ToastMessageController::OnDestroy() {
    if (!_subscribed) return;
    adEventSo->OnRewardedAdNotReady.Unsubscribe<&ToastMessageController::AdEventSo_OnRewardedAdNotReady>(this);
    powerUpEventSo->OnCantRollback.Unsubscribe<&ToastMessageController::PowerUpEventSo_OnCantRollback>(this);
}

void ToastMessageController::AdEventSo_OnRewardedAdNotReady() { SetTextAndShow("No rewarded ad available!"); }

void ToastMessageController::PowerUpEventSo_OnCantRollback() { SetTextAndShow("You can't rollback!"); }

void ToastMessageController::SetTextAndShow(const std::string& text) { Tasks::Start(*this, Show(text)); }

Task ToastMessageController::Show(std::string text) {
    CanvasGroup* group = canvasGroup.Get();
    if (!group) co_return;
    group->alpha = 0;
    if (Text* t = toastMessageTxt.Get()) t->text = text;
    Tweens::KillTweensOf(*group);
    Tweens::Fade(*group, 1.0f, 0.25f).SetEase(Ease::Linear);
    co_await WaitMs(1000);
    if (CanvasGroup* g = canvasGroup.Get()) Tweens::Fade(*g, 0.0f, 0.25f).SetEase(Ease::Linear);
}
