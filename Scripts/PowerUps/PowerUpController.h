#pragma once
// The power-up panel: fades in when a level starts, out (and then shrinks to nothing, so
// its buttons can't be hit) when the level is failed. When the board has no moves left, the
// buttons that get out of it (undo, restart) pulse.

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/CanvasGroup.h"

#include <vector>

class LevelEventSo;
class ScrewEventSo;
class Transform;

class PowerUpController : public Component {
public:
    LevelEventSo* levelEventSo = nullptr;
    ScrewEventSo* screwEventSo = nullptr;
    // What pulses when no moves are left.
    std::vector<Transform*> wayOutButtons;

    void Awake() override;
    void Start() override;

private:
    void LevelEventSo_OnLevelStarted();
    void LevelEventSo_OnLevelFailed();
    void ScrewEventSo_OnNoMovesLeft();
    void OpenPowerUpPanel();
    void ClosePowerUpPanel();

    Ref<CanvasGroup> _canvasGroup;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
