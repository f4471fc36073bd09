#pragma once
// Extra-screw power-up: once its rewarded advertisement closes (watched or closed early, as
// for the other power-ups), the board gets one more empty screw for the rest of the level.
// Once a level: after that, and from the winning move on, it does nothing and is drawn as an
// unusable button. While the countdown stands at zero (no move can be made) a tap does
// nothing.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/Button.h"

class LevelEventSo;
class PowerUpEventSo;

class AddScrewPowerUp : public Component {
public:
    PowerUpEventSo* powerUpEventSo = nullptr;
    LevelEventSo* levelEventSo = nullptr;
    Ref<Button> addScrewButton;

    void Start() override;
    void Update() override;

    // Whether a press would buy the screw now.
    static bool Usable();

private:
    void OnAddScrewButtonClicked();
    void LevelEventSo_OnLevelStarted();
    void LevelEventSo_OnLevelDurationEnded();
    void LevelEventSo_OnLevelDurationIncreased(int duration);
    // Moves can be made: from the level's start until its time runs out, and again once
    // time is added.
    bool _playing = false;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
