#pragma once
// Turns presses into moves: keeps the screw whose top nut is lifted, finds the screw under
// each press and selects, deselects or moves. Presses count only while the level runs:
// from its start until the time runs out, and again once time is added. A hint lifts the
// nut of its move as a press would and marks the target until the next press.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"

class Camera;
class LevelEventSo;
class PowerUpEventSo;
class SingleScrew;
struct HintMove;

class ClickManager : public Component {
public:
    LevelEventSo* levelEventSo = nullptr;
    PowerUpEventSo* powerUpEventSo = nullptr;

    void Start() override;
    void Update() override;

    // The screw under a screen point, if it can be played (not completed, not locked).
    SingleScrew* CheckForScrew(Vector2 mousePosition) const;
    SingleScrew* SelectedScrew() const { return _selectedScrew.Get(); }
    SingleScrew* MarkedScrew() const { return _markedScrew.Get(); }
    bool CanClick() const { return _canClick; }

private:
    void LevelEventSo_OnLevelStarted();
    void LevelEventSo_OnLevelDurationEnded();
    void LevelEventSo_OnLevelDurationIncreased(int duration);
    void PowerUpEventSo_OnHintPowerUp(HintMove move);
    void Unmark();

    int _screwLayer = 0;
    Ref<SingleScrew> _selectedScrew;
    Ref<SingleScrew> _markedScrew;
    Ref<Camera> _mainCamera;
    bool _canClick = false;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
