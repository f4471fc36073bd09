/*
 * Plays the opening as a chain of tweens, then turns a button press into money and level events.
 * OpenScreen resets what the chain reveals and starts it: screen, text, reward blocks, meter and
 * count-up, buttons. A press first disables both buttons, so that one choice is handled at a time,
 * and may pass through an advertisement before the events go out. moneyCount carries the reward
 * from the opening to the payout, and the saved meter sequence lets the rewarded press stop the
 * arrow.
 */
#include "Scripts/UI/LevelCompletedScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "Platform/UI/UITweens.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/GameAnalyticManager.h"
#include "Scripts/UI/RewardSystem/RewardSystemController.h"

namespace {
// Floors the tweened value, so the running label shows whole numbers: 12.7 reads "+12".
std::string Plus(float value) {
    return fmt::format("+{}", static_cast<long long>(std::floor(value)));
}

void SetAlpha(const Ref<CanvasGroup>& g, float alpha) {
    if (CanvasGroup* group = g.Get()) group->alpha = alpha;
}
// Zero scale hides the object while leaving it in place for ScaleUp to grow later.
void Hide(Component* c) {
    if (c) c->transform().SetLocalScale({0, 0, 0});
}
}  // namespace

// An empty function is allowed and means that nothing follows the tween.
void LevelCompletedScreen::ScaleUp(Transform& t, float seconds, std::function<void()> then) {
    Tween tween = Tweens::Scale(t, {1, 1, 1}, seconds).SetEase(Ease::Linear);
    if (then) tween.OnComplete(std::move(then));
}

// Each step starts when the one before it completes.
void LevelCompletedScreen::OpenScreen(int rewardCount) {
    moneyCount = rewardCount;
    SetAlpha(canvasGroup, 0);
    SetAlpha(textCanvasGroup, 0);
    if (Text* t = rewardText.Get()) t->text = "0";
    Hide(standardButton.Get());
    Hide(rewardedButton.Get());
    Hide(rewardRectTransform.Get());
    Hide(rewardSystemRectTransform.Get());
    transform().SetLocalScale({1, 1, 1});
    CanvasGroup* group = canvasGroup.Get();
    // Both groups are needed, since the chain continues from the completion of each fade; without
    // one the opening ends here, with the buttons still at zero scale.
    if (!group || !textCanvasGroup) return;

    // The chain outlives nothing: every step looks its screen up again.
    Ref<LevelCompletedScreen> self(this);
    // The steps are defined last to first, because each lambda captures a copy of the one that
    // follows it.
    auto buttons = [self] {
        LevelCompletedScreen* s = self.Get();
        if (!s) return;
        if (Button* r = s->rewardedButton.Get())
            ScaleUp(r->transform(), 0.25f, [self] {
                LevelCompletedScreen* s2 = self.Get();
                if (!s2) return;
                // The free choice appears a second after the rewarded one has finished growing.
                if (Button* st = s2->standardButton.Get())
                    Tweens::Scale(st->transform(), {1, 1, 1}, 0.25f)
                        .SetEase(Ease::Linear)
                        .SetDelay(1.0f);
            });
    };
    auto meter = [self, rewardCount, buttons] {
        LevelCompletedScreen* s = self.Get();
        if (!s) return;
        // The handle is kept so that a press on the rewarded button can kill the endless sweep.
        if (RewardSystemController* m = s->rewardSystemController.Get())
            s->_rewardMeterSequence = m->ArrowMovementSequence();
        Ref<Text> label = s->rewardText;
        Tweens::Value(0.0f, static_cast<float>(rewardCount), 0.25f, [label](float v) {
            if (Text* t = label.Get()) t->text = Plus(v);
        }).OnComplete(buttons);
    };
    auto blocks = [self, meter] {
        LevelCompletedScreen* s = self.Get();
        if (!s) return;
        if (RectTransform* r = s->rewardRectTransform.Get())
            ScaleUp(r->transform(), 0.25f, [self, meter] {
                LevelCompletedScreen* s2 = self.Get();
                if (!s2) return;
                if (RectTransform* sys = s2->rewardSystemRectTransform.Get())
                    ScaleUp(sys->transform(), 0.25f, meter);
            });
    };
    Tweens::Fade(*group, 1.0f, 0.3f).SetEase(Ease::Linear).OnComplete([self, blocks] {
        LevelCompletedScreen* s = self.Get();
        if (!s) return;
        if (CanvasGroup* t = s->textCanvasGroup.Get())
            Tweens::Fade(*t, 1.0f, 0.35f).SetEase(Ease::Linear).OnComplete(blocks);
    });
}

void LevelCompletedScreen::OnStandardButtonClicked() {
    DisableButtons();
    AdManager* ads = AdManager::Instance.Get();
    if (_isInter && ads && ads->CanShowInter()) {
        Ref<LevelCompletedScreen> self(this);
        auto take = [self] {
            if (LevelCompletedScreen* s = self.Get()) s->TakeReward();
        };
        // The same callback fills both places, so whichever one the advertisement manager calls,
        // the reward is taken.
        ads->ShowInterstitialAd(take, take);
        return;
    }
    TakeReward();
}

void LevelCompletedScreen::TakeReward() {
    // The money event goes first, so the reward is announced before anything reacts to the level
    // change.
    uiEventSo->InvokeMoneyAdded(moneyCount);
    uiEventSo->InvokeNextLevelButtonClicked();
}

void LevelCompletedScreen::OnRewardedButtonClicked() {
    DisableButtons();
    _isInter = false;
    // Killed before the advertisement starts: a leg completing later would change the multiplier
    // that Payout reads.
    _rewardMeterSequence.Kill(false);  // the arrow stops where it is
    AdManager* ads = AdManager::Instance.Get();
    Ref<LevelCompletedScreen> self(this);
    // Like "none ready": the plain reward is still there, perhaps after an interstitial, and
    // the multiplied one again once an advertisement has loaded (the meter stays where the
    // press stopped it, and pays what it shows).
    auto giveBack = [self] {
        if (LevelCompletedScreen* s = self.Get()) {
            // The standard button has to be on again before the wait starts, as the waiting task
            // offers the rewarded one only while the standard one is interactable.
            SetInteractable(s->standardButton, true);
            s->_isInter = true;
            s->OfferRewardedWhenReady();
        }
    };
    bool shown = ads && ads->ShowRewardedAd(
                            nullptr,
                            [self] {
                                if (LevelCompletedScreen* s = self.Get()) s->Payout();
                            },
                            giveBack);
    // Covers a missing manager as well as a refused request; without it both buttons would stay
    // disabled.
    if (!shown) giveBack();
}

void LevelCompletedScreen::Payout() {
    // With no meter assigned the multiplier is 1. The product replaces moneyCount: a reward of 50
    // at x3 makes it 150, and the label counts from zero again up to "+150".
    const int multiplier = rewardSystemController ? rewardSystemController->CurMultiplier() : 1;
    moneyCount = moneyCount * multiplier;
    Ref<LevelCompletedScreen> self(this);
    Tweens::Value(0.0f, static_cast<float>(moneyCount), 0.25f, [self](float v) {
        if (LevelCompletedScreen* s = self.Get())
            if (Text* t = s->rewardText.Get()) t->text = Plus(v);
    }).OnComplete([self] {
        // The events wait for the count-up to finish, and are not sent if the screen is gone by
        // then.
        LevelCompletedScreen* s = self.Get();
        if (!s) return;
        s->uiEventSo->InvokeMoneyAdded(2 * s->moneyCount);
        s->uiEventSo->InvokeRewardedNextLevelButtonClicked();
        GameAnalyticManager::SendRewardedAdEvent(GameAnalyticManager::RewardedMultiplier);
    });
}
