#include "Scripts/UI/DailyPuzzleController.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Scripts/Data/DailyEventSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/Managers/DailyPuzzleManager.h"
#include "Scripts/UI/LevelFailScreenController.h"

namespace {
// The lose screen's back button grows once its retry has (the retry grows from 1.9 s to
// 2.15 s after the failure).
constexpr float BackButtonDelaySeconds = 2.15f;
constexpr float BackButtonGrowSeconds = 0.25f;
}  // namespace

void DailyPuzzleController::Start() {
    if (Button* back = backButton.Get()) {
        back->gameObject()->SetActive(false);
        _subscriptions.push_back(
            back->onClick.Subscribe<&DailyPuzzleController::OnBackButtonClicked>(this));
    }
    if (!levelEventSo) return;
    _subscriptions.push_back(
        levelEventSo->OnLevelDataSelected
            .Subscribe<&DailyPuzzleController::LevelEventSo_OnLevelDataSelected>(this));
}

// The level is chosen in the scene's second frame: only then is it known to be the day's.
void DailyPuzzleController::LevelEventSo_OnLevelDataSelected(const LevelDataSo*) {
    if (_daily || !DailyPuzzleManager::IsActive()) return;
    _daily = true;
    _date = DailyPuzzleManager::ActiveDate();
    if (Text* title = winTitleTxt.Get()) title->text = std::string(WinTitle);
    if (LevelFailScreenController* lose = levelFailScreen.Get()) {
        RectTransform* skip = nullptr;
        if (Button* rewarded = lose->rewardedButton.Get()) {
            skip = rewarded->gameObject()->GetComponent<RectTransform>();
            rewarded->gameObject()->SetActive(false);
        }
        // The retry is the screen's first choice now: in the skip's place, at its size.
        Button* retry = lose->standardButton.Get();
        RectTransform* retryRect =
            retry ? retry->gameObject()->GetComponent<RectTransform>() : nullptr;
        if (skip && retryRect) {
            retryRect->anchoredPosition = skip->anchoredPosition;
            retryRect->sizeDelta = skip->sizeDelta;
        }
        Image* retryImage = retry ? retry->gameObject()->GetComponent<Image>() : nullptr;
        if (retryImage && retryColor.a > 0) retryImage->color = retryColor;
    }
    if (Button* back = backButton.Get()) {
        back->gameObject()->SetActive(true);
        back->transform().SetLocalScale({0, 0, 0});
    }
    _subscriptions.push_back(
        levelEventSo->OnLevelCompleted
            .Subscribe<&DailyPuzzleController::LevelEventSo_OnLevelCompleted>(this));
    _subscriptions.push_back(
        levelEventSo->OnLevelFailed.Subscribe<&DailyPuzzleController::LevelEventSo_OnLevelFailed>(
            this));
    if (uiEventSo) {
        _subscriptions.push_back(
            uiEventSo->OnMoneyAdded.Subscribe<&DailyPuzzleController::UiEventSo_OnMoneyAdded>(
                this));
        _subscriptions.push_back(
            uiEventSo->OnRestartLevelButtonClicked
                .Subscribe<&DailyPuzzleController::UiEventSo_OnRestartLevelButtonClicked>(this));
    }
}

void DailyPuzzleController::LevelEventSo_OnLevelCompleted(int) {
    if (_won) return;
    _won = true;
    DailyPuzzleManager::MarkSolved(_date);
    if (dailyEventSo) dailyEventSo->InvokeDailyPuzzleSolved(_date.Compact());
}

void DailyPuzzleController::LevelEventSo_OnLevelFailed() {
    Button* back = backButton.Get();
    if (!back) return;
    Tweens::Scale(back->transform(), {1, 1, 1}, BackButtonGrowSeconds)
        .SetEase(Ease::Linear)
        .SetDelay(BackButtonDelaySeconds);
}

// The win screen's one payout: its standard or its rewarded choice.
void DailyPuzzleController::UiEventSo_OnMoneyAdded(int) {
    if (!_won || DailyPuzzleManager::IsPaid(_date)) return;
    DailyPuzzleManager::MarkPaid(_date);
    if (dailyEventSo) dailyEventSo->InvokeDailyPuzzlePaid(_date.Compact());
}

// The retry is under way: going back as well would start a second way out.
void DailyPuzzleController::UiEventSo_OnRestartLevelButtonClicked() {
    if (Button* back = backButton.Get()) back->interactable = false;
}

void DailyPuzzleController::OnBackButtonClicked() {
    if (Button* back = backButton.Get()) back->interactable = false;
    if (LevelFailScreenController* lose = levelFailScreen.Get())
        if (Button* retry = lose->standardButton.Get()) retry->interactable = false;
    if (dailyEventSo) dailyEventSo->InvokeDailyPuzzleLeft(_date.Compact());
}
