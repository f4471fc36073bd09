#include "Scripts/UI/Timer/TimerPopUp.h"

#include <memory>

#include "Platform/Tween/Tweens.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/GameAnalyticManager.h"
#include "Scripts/Screw/ScrewController.h"

void TimerPopUp::Start() {
    if (noThxButtonRectTransform) noThxButtonRectTransform->SetLocalScale({0, 0, 0});
    _subscriptions.push_back(levelEventSo->OnLevelDurationEnded
                                 .Subscribe<&TimerPopUp::LevelEventSo_OnLevelDurationEnded>(this));
    _subscriptions.push_back(
        levelEventSo->OnLevelCompleted.Subscribe<&TimerPopUp::LevelEventSo_OnLevelCompleted>(this));
    if (Button* b = rewardButton.Get())
        _subscriptions.push_back(b->onClick.Subscribe<&TimerPopUp::OnRwButtonClicked>(this));
    if (Button* b = noThxButton.Get())
        _subscriptions.push_back(b->onClick.Subscribe<&TimerPopUp::OnNormalButtonClicked>(this));
}

void TimerPopUp::LevelEventSo_OnLevelDurationEnded() {
    // The countdown does not wait for the nuts in flight, but a level whose winning move has
    // been made is won: there is nothing to buy and nothing to decline.
    if (IsLevelWon()) return;
    _opening = Tasks::Start(*this, OpenPopUp());
}

bool TimerPopUp::IsLevelWon() const {
    return _levelCompleted || ScrewController::BoardIsWon();
}

void TimerPopUp::LevelEventSo_OnLevelCompleted(int) {
    _levelCompleted = true;
    // Even when the opening has only just begun (the time ran out this frame or the one
    // before), it goes no further: the pop-up never stays over a won level.
    const bool shown = IsOpen();
    StopOpening();
    Tweens::KillTweensOf(transform());
    SetButtons(false, false);
    if (shown) ClosePopUp();
}

Task TimerPopUp::OpenPopUp() {
    Tweens::Scale(transform(), {1, 1, 1}, 0.35f).SetEase(Ease::OutCubic);
    // Holds the no-thanks button back for a second; Start and ClosePopUp leave it at scale zero
    // for this.
    co_await WaitMs(1000);
    if (noThxButtonRectTransform)
        Tweens::Scale(*noThxButtonRectTransform, {1, 1, 1}, 0.25f).SetEase(Ease::OutCubic);
}

void TimerPopUp::SetButtons(bool rewardOn, bool noThxOn) {
    if (Button* b = rewardButton.Get()) b->SetEnabled(rewardOn);
    if (Button* b = noThxButton.Get()) b->SetEnabled(noThxOn);
}

void TimerPopUp::StopOpening() {
    _opening.Kill();
    if (noThxButtonRectTransform) Tweens::KillTweensOf(*noThxButtonRectTransform);
}

void TimerPopUp::OnRwButtonClicked() {
    if (IsLevelWon()) return;
    SetButtons(false, false);
    AdManager* ads = AdManager::Instance.Get();
    auto rewarded = std::make_shared<bool>(false);
    Ref<TimerPopUp> self(this);
    bool shown =
        ads && ads->ShowRewardedAd(
                   [self, rewarded] {
                       *rewarded = true;
                       TimerPopUp* p = self.Get();
                       if (p && !p->IsLevelWon())
                           p->levelEventSo->InvokeOnLevelDurationIncreased(AddedSeconds);
                   },
                   [self, rewarded] {
                       TimerPopUp* p = self.Get();
                       // Closed without the reward: no time was added, so the pop-up stays
                       // and both choices are open again; the level never hangs at 00:00.
                       if (p && (*rewarded || p->IsLevelWon()))
                           p->ClosePopUp();
                       else if (p)
                           p->SetButtons(true, true);
                       GameAnalyticManager::SendRewardedAdEvent(GameAnalyticManager::TimerAddTime);
                   },
                   [self] {
                       if (TimerPopUp* p = self.Get()) p->SetButtons(true, true);
                   });
    // None ready: the toast says so and only declining is left, until the reload (already
    // asked for) brings one.
    if (!shown) {
        SetButtons(false, true);
        _waitingForAd.Kill();
        _waitingForAd = Tasks::Start(*this, WaitForRewardedAd());
    }
}

Task TimerPopUp::WaitForRewardedAd() {
    co_await AdManager::UntilRewardedAdReady();
    // The no-thanks button tells whether the pop-up is still waiting on the player.
    Button* noThx = noThxButton.Get();
    if (!IsLevelWon() && IsOpen() && noThx && noThx->enabled())
        if (Button* b = rewardButton.Get()) b->SetEnabled(true);
}

void TimerPopUp::OnNormalButtonClicked() {
    if (IsLevelWon()) return;
    SetButtons(false, false);
    ClosePopUp();
    levelEventSo->InvokeOnLevelFailed();
}

void TimerPopUp::ClosePopUp() {
    // Whatever the opening started stops here, so that the next time-up gets its own second
    // before "No thanks" shows (the wait would otherwise end inside the closed pop-up, its
    // clock held while an advertisement played).
    StopOpening();
    _waitingForAd.Kill();
    Tweens::KillTweensOf(transform());
    Tweens::Scale(transform(), {0, 0, 0}, 0.35f).SetEase(Ease::OutCubic).OnComplete([this] {
        SetButtons(true, true);
        if (noThxButtonRectTransform) noThxButtonRectTransform->SetLocalScale({0, 0, 0});
    });
}
