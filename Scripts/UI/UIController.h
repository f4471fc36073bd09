#pragma once
// Opens the right end screen: the win screen 1.5 s (unscaled) after the level is solved, the
// lose screen at once when it fails. The win's and the loss's sounds play at that moment.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/Tween/Tweens.h"

class LevelCompletedScreen;
class LevelEventSo;
class LevelFailScreenController;

class UIController : public Component {
public:
    LevelEventSo* levelEventSo = nullptr;
    Ref<LevelCompletedScreen> levelCompletedScreen;
    Ref<LevelFailScreenController> levelFailScreenController;

    void Start() override;
    void OnDestroy() override;

private:
    void LevelEventSo_OnLevelCompleted(int rewardCount);
    void LevelEventSo_OnLevelFailed();
    // The pending opening of the win screen; dropped with the scene.
    Tween _openWinScreen;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
