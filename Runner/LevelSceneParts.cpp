/*
 * Scans the components of the world's objects once and keeps typed references to the level parts
 * the runner works with, so its callers need no lookups of their own. Find builds such a snapshot
 * and ButtonOf reads a button out of it, while Screw and DrawnAlpha ask the running scene afresh
 * on each call and use nothing from a snapshot. A snapshot does not follow a scene change: the
 * parts of a newly loaded scene show up only after Find is called again.
 */
#include "Runner/LevelSceneParts.h"

#include "Platform/Core/World.h"
#include "Platform/UI/CanvasGroup.h"
#include "Scripts/Managers/ClickManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/PowerUps/HintPowerUp.h"
#include "Scripts/PowerUps/PowerUpController.h"
#include "Scripts/PowerUps/RestartLevelPowerUp.h"
#include "Scripts/PowerUps/RollbackPowerUp.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "Scripts/UI/LevelCompletedScreen.h"
#include "Scripts/UI/LevelFailScreenController.h"
#include "Scripts/UI/MoneyCounterController.h"
#include "Scripts/UI/RewardSystem/RewardSystemController.h"
#include "Scripts/UI/SceneTransition.h"
#include "Scripts/UI/SettingsController.h"
#include "Scripts/UI/TapToStartScreenController.h"
#include "Scripts/UI/Timer/GameTimerController.h"
#include "Scripts/UI/Timer/TimerPopUp.h"
#include "Scripts/UI/ToastMessageController.h"

namespace {
// Takes c into slot if it is a T and the slot is still empty (the first one found wins).
template <class T>
bool Take(Component* c, Ref<T>& slot) {
    // A filled slot answers false, not true, so a later component of the same type moves on
    // through the chain in Find instead of replacing the first.
    if (slot) return false;
    if (T* t = dynamic_cast<T*>(c)) {
        slot = t;
        return true;
    }
    return false;
}
}  // namespace

LevelSceneParts LevelSceneParts::Find() {
    LevelSceneParts p;
    p.screwController = ScrewController::Instance.Get();
    // Set from the singleton before the scan, so the last Take in the chain matters only when no
    // instance is registered.
    p.sceneTransition = SceneTransition::Instance.Get();
    for (GameObject* obj : World::AllObjects()) {
        for (const auto& owned : obj->Components()) {
            Component* c = owned.get();
            // A destroyed component may still be in its object's list; taking it would fill the
            // slot and shut out a live one of the same type.
            if (c->IsDestroyed()) continue;
            // The chain stops at the first slot that accepts the component, so one component fills
            // at most one slot. The value of the whole expression is not needed.
            Take(c, p.levelManager) || Take(c, p.clickManager) || Take(c, p.timer) ||
                Take(c, p.timerPopUp) || Take(c, p.levelCompletedScreen) ||
                Take(c, p.levelFailScreen) || Take(c, p.powerUpController) ||
                Take(c, p.rollbackPowerUp) || Take(c, p.restartLevelPowerUp) ||
                Take(c, p.hintPowerUp) || Take(c, p.tapToStart) || Take(c, p.toast) ||
                Take(c, p.moneyCounter) || Take(c, p.rewardSystem) || Take(c, p.settings) ||
                Take(c, p.sceneTransition);
        }
    }
    return p;
}

// Null can mean that Find saw no such part or that the part's own button reference is empty; the
// caller can't tell which.
Button* LevelSceneParts::ButtonOf(RunnerButton button) const {
    switch (button) {
        case RunnerButton::LevelCompletedStandard:
            return levelCompletedScreen ? levelCompletedScreen->standardButton.Get() : nullptr;
        case RunnerButton::LevelCompletedRewarded:
            return levelCompletedScreen ? levelCompletedScreen->rewardedButton.Get() : nullptr;
        case RunnerButton::LevelFailStandard:
            return levelFailScreen ? levelFailScreen->standardButton.Get() : nullptr;
        case RunnerButton::LevelFailRewarded:
            return levelFailScreen ? levelFailScreen->rewardedButton.Get() : nullptr;
        case RunnerButton::TimerPopUpReward:
            return timerPopUp ? timerPopUp->rewardButton.Get() : nullptr;
        case RunnerButton::TimerPopUpNoThanks:
            return timerPopUp ? timerPopUp->noThxButton.Get() : nullptr;
        case RunnerButton::Rollback:
            return rollbackPowerUp ? rollbackPowerUp->rollbackButton.Get() : nullptr;
        case RunnerButton::RestartLevel:
            return restartLevelPowerUp ? restartLevelPowerUp->restartLevelButton.Get() : nullptr;
        case RunnerButton::Hint:
            return hintPowerUp ? hintPowerUp->hintButton.Get() : nullptr;
        case RunnerButton::Haptic:
            return settings ? settings->hapticButton.Get() : nullptr;
    }
    return nullptr;
}

SingleScrew* LevelSceneParts::Screw(int id) {
    ScrewController* controller = ScrewController::Instance.Get();
    if (!controller) return nullptr;
    // Where two screws share an Id, the first in list order is returned.
    for (SingleScrew* s : controller->allScrewList)
        if (s && !s->IsDestroyed() && s->Id() == id) return s;
    return nullptr;
}

float LevelSceneParts::DrawnAlpha(const GameObject& obj) {
    float alpha = 1.0f;
    // The walk starts at the object itself and goes up to its root, so nested groups multiply: 0.5
    // inside 0.5 gives 0.25, and no group at all gives 1.
    for (const Transform* t = &obj.transform; t; t = t->Parent())
        if (const auto* group = t->gameObject()->GetComponent<CanvasGroup>()) alpha *= group->alpha;
    return alpha;
}
