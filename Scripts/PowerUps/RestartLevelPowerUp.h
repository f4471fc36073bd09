#pragma once
// Restart power-up: plays the level again once its rewarded advertisement closes. From the
// winning move on it does nothing and is drawn as an unusable button.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/Button.h"

class PowerUpEventSo;

class RestartLevelPowerUp : public Component {
public:
    PowerUpEventSo* powerUpEventSo = nullptr;
    Ref<Button> restartLevelButton;

    void Start() override;
    void Update() override;

private:
    void OnRestartLevelButtonClicked();
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
