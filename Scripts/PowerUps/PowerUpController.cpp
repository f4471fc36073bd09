/*
 * Fades the power-up panel with the level events and pulses the way-out buttons when no moves are
 * left. Awake finds the canvas group and makes it transparent, and the panel stays so until a
 * level starts. Without a canvas group, opening and closing do nothing.
 */
#include "Scripts/PowerUps/PowerUpController.h"

#include "Platform/Tween/Tweens.h"
#include "Platform/UI/UITweens.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"

void PowerUpController::Awake() {
    _canvasGroup = GetComponent<CanvasGroup>();
    if (CanvasGroup* g = _canvasGroup.Get()) g->alpha = 0;
}

void PowerUpController::Start() {
    // levelEventSo must be set before Start; screwEventSo may be null, and then nothing pulses.
    _subscriptions.push_back(
        levelEventSo->OnLevelStarted.Subscribe<&PowerUpController::LevelEventSo_OnLevelStarted>(
            this));
    _subscriptions.push_back(
        levelEventSo->OnLevelFailed.Subscribe<&PowerUpController::LevelEventSo_OnLevelFailed>(
            this));
    if (screwEventSo)
        _subscriptions.push_back(
            screwEventSo->OnNoMovesLeft.Subscribe<&PowerUpController::ScrewEventSo_OnNoMovesLeft>(
                this));
}

void PowerUpController::LevelEventSo_OnLevelStarted() {
    OpenPowerUpPanel();
}
void PowerUpController::LevelEventSo_OnLevelFailed() {
    ClosePowerUpPanel();
}

void PowerUpController::ScrewEventSo_OnNoMovesLeft() {
    for (Transform* button : wayOutButtons) {
        if (!button) continue;
        // A pulse cut short can leave the button at an odd size, so the scale is reset before the
        // new punch starts from it.
        Tweens::KillTweensOf(*button);
        button->SetLocalScale({1, 1, 1});
        Tweens::PunchScale(*button, {0.18f, 0.18f, 0}, 1.2f, 4);
    }
}

void PowerUpController::OpenPowerUpPanel() {
    CanvasGroup* g = _canvasGroup.Get();
    if (!g) return;
    g->alpha = 0;
    // Undoes the zero scale that closing leaves, without which the fade would show nothing.
    transform().SetLocalScale({1, 1, 1});
    Tweens::Fade(*g, 1.0f, 0.25f).SetEase(Ease::Linear);
}

void PowerUpController::ClosePowerUpPanel() {
    CanvasGroup* g = _canvasGroup.Get();
    if (!g) return;
    // Shrinking waits for the fade to end; done at once, it would hide the fade.
    Tweens::Fade(*g, 0.0f, 0.25f).SetEase(Ease::Linear).OnComplete([this] {
        transform().SetLocalScale({0, 0, 0});
    });
}
