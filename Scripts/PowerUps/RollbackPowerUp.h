#pragma once
// Undo power-up: takes back the newest move that can still be taken back, once its rewarded
// advertisement closes. The move is chosen at the tap. From the winning move on it does
// nothing and is drawn as an unusable button.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/Button.h"

class PowerUpEventSo;

class RollbackPowerUp : public Component {
public:
    PowerUpEventSo* powerUpEventSo = nullptr;
    Ref<Button> rollbackButton;

    void Start() override;
    void Update() override;

private:
    void OnRollbackButtonClicked();
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
