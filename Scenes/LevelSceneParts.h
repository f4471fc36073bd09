#pragma once
// The parts of the level scene the runner looks at and presses: the managers, the panels and
// their buttons, found by one walk over the live objects. The handles read as empty once the
// scene is gone, so a set found for one level is harmless later; Find again for the next.

#include "Platform/Core/Ref.h"
#include "Scenes/RunnerScript.h"

class Button;
class GameObject;
class ClickManager;
class GameTimerController;
class LevelCompletedScreen;
class LevelFailScreenController;
class LevelManager;
class MoneyCounterController;
class PowerUpController;
class HintPowerUp;
class RestartLevelPowerUp;
class RewardSystemController;
class RollbackPowerUp;
class SceneTransition;
class ScrewController;
class SettingsController;
class SingleScrew;
class TapToStartScreenController;
class TimerPopUp;
class ToastMessageController;

struct LevelSceneParts {
    Ref<ScrewController> screwController;
    Ref<LevelManager> levelManager;
    Ref<ClickManager> clickManager;
    Ref<GameTimerController> timer;
    Ref<TimerPopUp> timerPopUp;
    Ref<LevelCompletedScreen> levelCompletedScreen;
    Ref<LevelFailScreenController> levelFailScreen;
    Ref<PowerUpController> powerUpController;
    Ref<RollbackPowerUp> rollbackPowerUp;
    Ref<RestartLevelPowerUp> restartLevelPowerUp;
    Ref<HintPowerUp> hintPowerUp;
    Ref<TapToStartScreenController> tapToStart;
    Ref<SceneTransition> sceneTransition;
    Ref<ToastMessageController> toast;
    Ref<MoneyCounterController> moneyCounter;
    Ref<RewardSystemController> rewardSystem;
    Ref<SettingsController> settings;

    // One walk over every live object; parts not in the scene stay empty.
    static LevelSceneParts Find();

    // The button named by a script's click, or nullptr when it is not in the scene now.
    Button* ButtonOf(RunnerButton button) const;
    // The screw on the board with this Id, or nullptr.
    static SingleScrew* Screw(int id);
    // The opacity an object is drawn at: the product of the groups on it and above it.
    static float DrawnAlpha(const GameObject& obj);
};
