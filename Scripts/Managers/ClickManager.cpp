/*
 * Runs a two-press cycle over the selected screw: the first press on a playable screw lifts its
 * nut, the second moves that nut, puts it back or is refused, and then the selection is empty
 * again. Update polls the button and CheckForScrew turns the point into a screw by raycast. A hint
 * enters the same cycle with the source already selected, so the next press finishes or drops it.
 * The level channel sets _canClick, which gates presses and hints alike.
 */
#include "Scripts/Managers/ClickManager.h"

#include "Platform/Core/Log.h"
#include "Platform/Input/Camera.h"
#include "Platform/Input/Collider.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/LayerMask.h"
#include "Platform/Input/Physics.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Managers/HapticManager.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"

void ClickManager::Start() {
    _subscriptions.push_back(
        levelEventSo->OnLevelStarted.Subscribe<&ClickManager::LevelEventSo_OnLevelStarted>(this));
    _subscriptions.push_back(
        levelEventSo->OnLevelDurationEnded
            .Subscribe<&ClickManager::LevelEventSo_OnLevelDurationEnded>(this));
    _subscriptions.push_back(
        levelEventSo->OnLevelDurationIncreased
            .Subscribe<&ClickManager::LevelEventSo_OnLevelDurationIncreased>(this));
    // Hints are optional, but levelEventSo is used unchecked above and must be set before Start.
    if (powerUpEventSo)
        _subscriptions.push_back(
            powerUpEventSo->OnHintPowerUp.Subscribe<&ClickManager::PowerUpEventSo_OnHintPowerUp>(
                this));
    _screwLayer = LayerMask::GetMask("Screw");
    _mainCamera = Camera::main();
}

void ClickManager::PowerUpEventSo_OnHintPowerUp(HintMove move) {
    ScrewController* controller = ScrewController::Instance.Get();
    if (!controller || !_canClick) return;
    SingleScrew *from = nullptr, *to = nullptr;
    for (SingleScrew* s : controller->allScrewList) {
        if (s->Id() == move.from) from = s;
        if (s->Id() == move.to) to = s;
    }
    // Checked before the deselect below, so a hint with an unknown screw, or the same one twice,
    // leaves the player's selection alone.
    if (!from || !to || from == to) return;
    // The held nut goes down first, so at most one screw is selected; if the hint then fails,
    // nothing stays selected.
    if (SingleScrew* selected = _selectedScrew.Get()) selected->DeselectScrew();
    _selectedScrew.Reset();
    Unmark();
    // The board has not changed since the hint was worked out (the advertisement covered
    // it), but a screw may have been locked by a landing still under way: then no hint.
    if (!from->SelectScrew()) return;
    _selectedScrew = from;
    // The source is selected by now: when its nut can't go to the target, it stays lifted and no
    // target is marked.
    if (!to->CheckForTransfer(from->SelectedNut())) return;
    to->SetMarked(true);
    _markedScrew = to;
}

void ClickManager::Unmark() {
    if (SingleScrew* marked = _markedScrew.Get()) marked->SetMarked(false);
    _markedScrew.Reset();
}

void ClickManager::LevelEventSo_OnLevelStarted() {
    _canClick = true;
}

void ClickManager::LevelEventSo_OnLevelDurationEnded() {
    _canClick = false;
}

void ClickManager::LevelEventSo_OnLevelDurationIncreased(int) {
    Log::Error("Level duration increased");
    _canClick = true;
}

void ClickManager::Update() {
    if (!_canClick || !Input::GetMouseButtonDown(0)) return;
    // The board is making room for the extra screw: screws are moving under the finger.
    if (const ScrewController* board = ScrewController::Instance.Get();
        board && board->IsRearranging())
        return;
    // Before the raycast, so a press on empty space removes the hint's mark too.
    Unmark();
    if (HapticManager* haptics = HapticManager::Instance.Get())
        haptics->PlayHaptic(HapticPreset::SoftImpact);
    SingleScrew* screw = CheckForScrew(Input::mousePosition());
    SingleScrew* selected = _selectedScrew.Get();
    // Completed and locked screws also come back as null, so pressing one drops the selection just
    // like pressing beside the board.
    if (!screw) {
        if (selected) selected->DeselectScrew();
        _selectedScrew.Reset();
        return;
    }
    if (!selected) {
        if (screw->SelectScrew()) _selectedScrew = screw;
        return;
    }
    // Same screw by board identity, not by object.
    if (screw->Id() == selected->Id())
        selected->DeselectScrew();
    else if (screw->CheckForTransfer(selected->SelectedNut()))
        (void)screw->TransferNut(selected);
    else {
        selected->DeselectScrew();
        screw->ShowRefused();
    }
    // Reached after a move, a deselect and a refusal alike: a refused press doesn't select the
    // pressed screw, which takes another press.
    _selectedScrew.Reset();
}

SingleScrew* ClickManager::CheckForScrew(Vector2 mousePosition) const {
    Camera* camera = _mainCamera.Get();
    if (!camera) return nullptr;
    Ray ray = camera->ScreenPointToRay({mousePosition.x, mousePosition.y, 0});
    RaycastHit hit;
    // The mask keeps colliders of other layers from being hit, and screws further than 50 units
    // along the ray are not found.
    if (!Physics::Raycast(ray, hit, 50.0f, _screwLayer)) return nullptr;
    // On the collider's own object only, not its parents.
    auto* screw = hit.collider->gameObject()->GetComponent<SingleScrew>();
    if (!screw || screw->IsCompleted() || screw->IsLocked()) return nullptr;
    return screw;
}
