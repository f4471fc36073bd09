#pragma once
// Hint power-up: after a rewarded advertisement closes (watched or closed early, as for the
// other power-ups), lifts the top nut of the first move of a win from the board as it
// stands and marks the screw it should go to. The win is the solver's answer for the board
// (NoWayOutChecker), shortest whenever it could prove one quickly. On a board with no way
// out it says so instead of playing an advertisement; a tap while the answer is still being
// worked out is held until it is in. While the countdown stands at zero (no move can be
// made) a tap does nothing, rather than sell a hint that could not be played; from the
// winning move on it does nothing and is drawn as an unusable button.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/Button.h"

class LevelEventSo;
class PowerUpEventSo;
class ScrewEventSo;

class HintPowerUp : public Component {
public:
    PowerUpEventSo* powerUpEventSo = nullptr;
    ScrewEventSo* screwEventSo = nullptr;
    LevelEventSo* levelEventSo = nullptr;
    Ref<Button> hintButton;

    void Start() override;
    void Update() override;

    bool Waiting() const { return _waiting; }

private:
    void OnHintButtonClicked();
    void LevelEventSo_OnLevelStarted();
    void LevelEventSo_OnLevelDurationEnded();
    void LevelEventSo_OnLevelDurationIncreased(int duration);
    // Acts on the answer for the board; false while there is none yet.
    bool Offer();
    bool _waiting = false;
    // Moves can be made: from the level's start until its time runs out, and again once
    // time is added (as the presses on the board).
    bool _playing = false;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
