/*
 * Fades in the screen and then its text, grows the rewarded button and, a second later, the
 * standard one. Each step starts from the completion of the one before and looks the screen up
 * again through a Ref, so a destroyed screen or a missing element ends the chain there. A press
 * disables both buttons, then reports the choice on the event channel, either directly or from an
 * advertisement's callback.
 */
#include "Scripts/UI/LevelFailScreenController.h"

#include "Platform/Tween/Tweens.h"
#include "Platform/UI/UITweens.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/GameAnalyticManager.h"

void LevelFailScreenController::OpenScreen(int) {
    if (CanvasGroup* g = canvasGroup.Get()) g->alpha = 0;
    if (CanvasGroup* g = textCanvasGroup.Get()) g->alpha = 0;
    if (Button* b = standardButton.Get()) b->transform().SetLocalScale({0, 0, 0});
    if (Button* b = rewardedButton.Get()) b->transform().SetLocalScale({0, 0, 0});
    // Undoes the zero scale set in Start, after the parts have been hidden, so that none of them
    // shows before its turn.
    transform().SetLocalScale({1, 1, 1});
    CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    Ref<LevelFailScreenController> self(this);
    Tweens::Fade(*group, 1.0f, 0.3f).SetEase(Ease::Linear).OnComplete([self] {
        LevelFailScreenController* s = self.Get();
        // One null test covers both a destroyed screen and a missing text group.
        CanvasGroup* text = s ? s->textCanvasGroup.Get() : nullptr;
        if (!text) return;
        Tweens::Fade(*text, 1.0f, 0.35f).SetEase(Ease::Linear).OnComplete([self] {
            LevelFailScreenController* s2 = self.Get();
            Button* rewarded = s2 ? s2->rewardedButton.Get() : nullptr;
            if (!rewarded) return;
            Tweens::Scale(rewarded->transform(), {1, 1, 1}, 0.25f)
                .SetEase(Ease::Linear)
                .OnComplete([self] {
                    LevelFailScreenController* s3 = self.Get();
                    if (Button* standard = s3 ? s3->standardButton.Get() : nullptr)
                        Tweens::Scale(standard->transform(), {1, 1, 1}, 0.25f)
                            .SetEase(Ease::Linear)
                            .SetDelay(1.0f);
                });
        });
    });
}

void LevelFailScreenController::OnStandardButtonClicked() {
    DisableButtons();
    AdManager* ads = AdManager::Instance.Get();
    if (ads && ads->CanShowInter()) {
        // The callback holds the channel and not the screen, so the restart is still sent if the
        // screen is destroyed meanwhile; the channel must outlive the advertisement.
        UIEventSo* channel = uiEventSo;
        auto restart = [channel] { channel->InvokeRestartLevelButtonClicked(); };
        ads->ShowInterstitialAd(restart, restart);
        return;
    }
    uiEventSo->InvokeRestartLevelButtonClicked();
}

void LevelFailScreenController::OnRewardedButtonClicked() {
    DisableButtons();
    AdManager* ads = AdManager::Instance.Get();
    Ref<LevelFailScreenController> self(this);
    auto giveBack = [self] {
        if (LevelFailScreenController* s = self.Get()) {
            // Enabled before the offer: the waiting task brings the rewarded button back only if
            // it finds this one interactable.
            SetInteractable(s->standardButton, true);
            s->OfferRewardedWhenReady();
        }
    };
    UIEventSo* channel = uiEventSo;
    bool shown = ads && ads->ShowRewardedAd(
                            nullptr,
                            [channel] {
                                channel->InvokeRewardedRestartLevelButtonClicked();
                                GameAnalyticManager::SendRewardedAdEvent(
                                    GameAnalyticManager::RewardedRestartLevel);
                            },
                            giveBack);
    // With no manager, or a request that was refused, the choices are returned at once.
    if (!shown) giveBack();
}
