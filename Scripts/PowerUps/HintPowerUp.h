#pragma once
// Hint power-up: after a rewarded advertisement closes (watched or closed early, as for the
// other power-ups), lifts the top nut of the first move of a win from the board as it
// stands and marks the screw it should go to. The win is the solver's answer for the board
// (NoWayOutChecker), shortest whenever it could prove one quickly. On a board with no way
// out it says so instead of playing an advertisement; a tap while the answer is still being
// worked out is held until it is in.

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Button.h"

class PowerUpEventSo;
class ScrewEventSo;

class HintPowerUp : public Component {
public:
    PowerUpEventSo* powerUpEventSo = nullptr;
    ScrewEventSo* screwEventSo = nullptr;
    Ref<Button> hintButton;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool Waiting() const { return _waiting; }

private:
    void OnHintButtonClicked();
    // Acts on the answer for the board; false while there is none yet.
    bool Offer();
    bool _waiting = false;
};
