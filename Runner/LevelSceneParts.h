#pragma once
// The parts of the level scene the runner looks at and presses, found by one walk over the
// live objects: the managers the snapshot and the built-in player read, and the owners of the
// panels and buttons of the runner's table (RunnerTable.h). The handles read as empty once the
// scene is gone, so a set found for one level is harmless later; Find again for the next.

#include <array>

#include "Platform/Core/Ref.h"
#include "Runner/RunnerTable.h"

class Button;
class Component;
class GameObject;
class ClickManager;
class GameTimerController;
class LevelCompletedScreen;
class LevelManager;
class MoneyCounterController;
class RewardSystemController;
class ScrewController;
class SingleScrew;
class TapToStartScreenController;
class ThemeShopController;
class TimerPopUp;
class ToastMessageController;
class TutorialHandController;
class LevelTipController;

struct LevelSceneParts {
    Ref<ScrewController> screwController;
    Ref<LevelManager> levelManager;
    Ref<ClickManager> clickManager;
    Ref<GameTimerController> timer;
    Ref<TimerPopUp> timerPopUp;
    Ref<LevelCompletedScreen> levelCompletedScreen;
    Ref<TapToStartScreenController> tapToStart;
    Ref<ToastMessageController> toast;
    Ref<MoneyCounterController> moneyCounter;
    Ref<RewardSystemController> rewardSystem;
    Ref<TutorialHandController> tutorialHand;
    Ref<LevelTipController> levelTip;
    Ref<ThemeShopController> themeShop;
    // The table's panels, and the components that hold its buttons, in the table's order.
    std::array<Ref<Component>, RunnerTable::PanelCount> panels;
    std::array<Ref<Component>, RunnerTable::ButtonCount> buttonOwners;

    // One walk over every live object; parts not in the scene stay empty. Of a class with an
    // Instance, the live instance is taken.
    static LevelSceneParts Find();

    // The table's panel i, or nullptr when it is not in the scene now.
    Component* Panel(size_t i) const { return panels[i].Get(); }
    // The button named by a script's click, or nullptr when it is not in the scene now.
    Button* ButtonOf(RunnerButton button) const;
    // The screw on the board with this Id, or nullptr.
    static SingleScrew* Screw(int id);
    // The opacity an object is drawn at: the product of the groups on it and above it.
    static float DrawnAlpha(const GameObject& obj);
};
