/*
 * Turns game events into short messages on one shared text and canvas group. Each handler that has
 * something to say passes its text through SetTextAndShow to the Show coroutine, which runs the
 * fades and the hold. The two power-up handlers go the other way and withdraw the no-moves message
 * early.
 */
#include "Scripts/UI/ToastMessageController.h"

#include "Platform/Tween/Tweens.h"
#include "Platform/UI/UITweens.h"
#include "Scripts/Data/AdEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"

void ToastMessageController::Start() {
    _subscriptions.push_back(
        adEventSo->OnRewardedAdNotReady
            .Subscribe<&ToastMessageController::AdEventSo_OnRewardedAdNotReady>(this));
    _subscriptions.push_back(
        powerUpEventSo->OnCantRollback
            .Subscribe<&ToastMessageController::PowerUpEventSo_OnCantRollback>(this));
    if (screwEventSo)
        _subscriptions.push_back(
            screwEventSo->OnNoMovesLeft
                .Subscribe<&ToastMessageController::ScrewEventSo_OnNoMovesLeft>(this));
    _subscriptions.push_back(
        powerUpEventSo->OnRollbackPowerUp
            .Subscribe<&ToastMessageController::PowerUpEventSo_OnRollbackPowerUp>(this));
    _subscriptions.push_back(
        powerUpEventSo->OnAddScrewPowerUp
            .Subscribe<&ToastMessageController::PowerUpEventSo_OnAddScrewPowerUp>(this));
}

void ToastMessageController::AdEventSo_OnRewardedAdNotReady() {
    SetTextAndShow("No rewarded ad available!");
}

void ToastMessageController::PowerUpEventSo_OnCantRollback() {
    SetTextAndShow("You can't rollback!");
}

namespace {
// Shared by the handler that shows it and by WithdrawNoMovesLeft, which recognises the message by
// comparing the text on screen with this one.
constexpr const char* NoMovesLeftText = "No way to win from here: undo or restart";
}

// Longer than the others: it tells the player what to do next.
void ToastMessageController::ScrewEventSo_OnNoMovesLeft() {
    SetTextAndShow(NoMovesLeftText, 2500);
}

void ToastMessageController::PowerUpEventSo_OnRollbackPowerUp(
    const std::shared_ptr<NutTransferData>&) {
    WithdrawNoMovesLeft();
}
void ToastMessageController::PowerUpEventSo_OnAddScrewPowerUp() {
    WithdrawNoMovesLeft();
}

void ToastMessageController::WithdrawNoMovesLeft() {
    CanvasGroup* group = canvasGroup.Get();
    const Text* t = toastMessageTxt.Get();
    // The text stays in place after a fade-out, so the alpha tells whether the message is still
    // visible. Another message is left to run its course.
    if (!group || !t || t->text != NoMovesLeftText || group->alpha <= 0) return;
    Tweens::KillTweensOf(*group);
    Tweens::Fade(*group, 0.0f, 0.25f).SetEase(Ease::Linear);
}

void ToastMessageController::SetTextAndShow(const std::string& text, int holdMs) {
    Tasks::Start(*this, Show(text, holdMs));
}

// The text is taken by value so that the coroutine holds its own copy. The hold is counted from
// the start of the fade-in: of 1000 ms, about 250 go to fading in and 750 to full view.
Task ToastMessageController::Show(std::string text, int holdMs) {
    CanvasGroup* group = canvasGroup.Get();
    if (!group) co_return;
    group->alpha = 0;
    if (Text* t = toastMessageTxt.Get()) t->text = text;
    Tweens::KillTweensOf(*group);
    Tweens::Fade(*group, 1.0f, 0.25f).SetEase(Ease::Linear);
    co_await WaitMs(holdMs);
    if (CanvasGroup* g = canvasGroup.Get()) Tweens::Fade(*g, 0.0f, 0.25f).SetEase(Ease::Linear);
}
