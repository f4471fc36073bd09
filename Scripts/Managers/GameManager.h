#pragma once
// Leaves a level: hears the next-level and restart requests, updates the stored level,
// covers the screen and goes back through the start scene. Its flows run free of the
// component, since the component is destroyed with the scene they load.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Events/Subscription.h"
#include "Platform/Tasks/Task.h"

class PowerUpEventSo;
class UIEventSo;

class GameManager : public Component {
public:
    PowerUpEventSo* powerUpEventSo = nullptr;
    UIEventSo* uiEventSo = nullptr;

    void Awake() override;
    void Start() override;

private:
    void UiEventSo_OnNextLevelButtonClicked();
    void UiEventSo_OnRewardedNextLevelButtonClicked();
    void UiEventSo_OnRestartLevelButtonClicked();
    void UiEventSo_OnRewardedRestartLevelButtonClicked();
    void PowerUpEventSo_OnRestartLevelPowerUp();

    // The flows: optionally add one to the level, optionally wait, fade to the cover, load
    // the start scene.
    static Task LeaveLevel(bool nextLevel, int waitMs);
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
