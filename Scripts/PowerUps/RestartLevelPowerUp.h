#pragma once
// Restart power-up: plays the level again once its rewarded advertisement closes.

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

private:
    void OnRestartLevelButtonClicked();
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
