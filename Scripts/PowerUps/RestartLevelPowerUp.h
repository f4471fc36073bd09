#pragma once
// Restart power-up: plays the level again once its rewarded advertisement closes.

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Button.h"

class PowerUpEventSo;

class RestartLevelPowerUp : public Component {
public:
    PowerUpEventSo* powerUpEventSo = nullptr;
    Ref<Button> restartLevelButton;

    void Start() override;
    void OnDestroy() override;

private:
    void OnRestartLevelButtonClicked();
};
