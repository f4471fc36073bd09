/*
 * Listens for the level's two outcomes and answers each with a sound and its end screen, holding
 * the delayed win opening in _openWinScreen so that OnDestroy can cancel it.
 */
#include "Scripts/UI/UIController.h"

#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Managers/AudioManager.h"
#include "Scripts/UI/LevelCompletedScreen.h"
#include "Scripts/UI/LevelFailScreenController.h"

void UIController::Start() {
    _subscriptions.push_back(
        levelEventSo->OnLevelCompleted.Subscribe<&UIController::LevelEventSo_OnLevelCompleted>(
            this));
    _subscriptions.push_back(
        levelEventSo->OnLevelFailed.Subscribe<&UIController::LevelEventSo_OnLevelFailed>(this));
}

void UIController::OnDestroy() {
    _openWinScreen.Kill(false);
}

void UIController::LevelEventSo_OnLevelCompleted(int rewardCount) {
    AudioManager::Play(&AudioManager::winSound);
    // The delayed call captures this Ref and the reward, not the controller, and resolves the Ref
    // only when it fires; a screen gone by then is skipped.
    Ref<LevelCompletedScreen> screen = levelCompletedScreen;
    _openWinScreen = Tweens::DelayedCall(
        1.5f,
        [screen, rewardCount] {
            if (LevelCompletedScreen* s = screen.Get()) s->OpenScreen(rewardCount);
        },
        true);
}

void UIController::LevelEventSo_OnLevelFailed() {
    AudioManager::Play(&AudioManager::loseSound);
    if (LevelFailScreenController* s = levelFailScreenController.Get()) s->OpenScreen(0);
}
