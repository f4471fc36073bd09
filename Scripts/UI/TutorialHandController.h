#pragma once
// The first level's pointing hand. Once the level has started and the solver has the board's
// first move (NoWayOutChecker's answer), the hand points at the screw to press and, that
// screw's nut lifted, at the screw to drop it on, pressing down and up; it goes after the
// first move, whichever it was. Only on level 0.

#include <optional>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Scripts/Data/PowerUpEventSo.h"

class LevelEventSo;
class NutTransferData;
class ScrewEventSo;
class SingleScrew;

class TutorialHandController : public Component {
public:
    LevelEventSo* levelEventSo = nullptr;
    ScrewEventSo* screwEventSo = nullptr;
    // Placed at the point the hand shows (anchored at the canvas's lower left corner); the
    // hand in it, its fingertip at the pointer's pivot, rises and falls; the spot under it
    // shows the touch.
    Ref<RectTransform> pointer;
    Ref<RectTransform> hand;
    Ref<Image> touchSpot;
    Ref<CanvasGroup> canvasGroup;
    // How far the fingertip rises above the screw, and how long a press down and up takes.
    float pressHeight = 36.0f;
    float pressSeconds = 0.9f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The screw the hand points at now, or nullptr while it is not shown.
    SingleScrew* Target() const;

private:
    void LevelEventSo_OnLevelStarted();
    void LevelEventSo_OnLevelEnded();
    void LevelEventSo_OnLevelCompleted(int reward);
    void ScrewEventSo_OnNutsTransferred(const std::shared_ptr<NutTransferData>& move);
    void Hide();

    bool _teaching = false;
    // The first move, by screw ids, once the solver has it.
    std::optional<HintMove> _move;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
