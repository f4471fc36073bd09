/*
 * Shows the player the first move of the solver's answer. The level's start decides through
 * _teaching whether there is anything to show; Update then polls the solver until it can store the
 * move in _move, and from there places and animates the hand on each frame. Hide ends the lesson
 * by clearing _teaching, after a transfer of nuts, the level's end or an answer that cannot be
 * used.
 */
#include "Scripts/UI/TutorialHandController.h"

#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/BoxCollider.h"
#include "Platform/Input/Camera.h"
#include "Platform/UI/Canvas.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Managers/DailyPuzzleManager.h"
#include "Scripts/Managers/PlayerPrefsManager.h"
#include "Scripts/Screw/NoWayOutChecker.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"

namespace {
// Looked up afresh by id on each call, so a screw that has been destroyed gives nullptr and no
// pointer to it is kept between frames.
SingleScrew* ScrewById(int id) {
    ScrewController* controller = ScrewController::Instance.Get();
    if (!controller) return nullptr;
    for (SingleScrew* s : controller->allScrewList)
        if (s && !s->IsDestroyed() && s->Id() == id) return s;
    return nullptr;
}

// The search begins at the transform itself and climbs, so the nearest canvas wins.
const Canvas* CanvasAbove(const Transform& t) {
    for (const Transform* p = &t; p; p = p->Parent())
        if (const Canvas* c = p->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}
}  // namespace

void TutorialHandController::Awake() {
    if (CanvasGroup* g = canvasGroup.Get()) g->alpha = 0;
}

void TutorialHandController::Start() {
    if (levelEventSo) {
        _subscriptions.push_back(
            levelEventSo->OnLevelStarted
                .Subscribe<&TutorialHandController::LevelEventSo_OnLevelStarted>(this));
        _subscriptions.push_back(
            levelEventSo->OnLevelCompleted
                .Subscribe<&TutorialHandController::LevelEventSo_OnLevelCompleted>(this));
        _subscriptions.push_back(
            levelEventSo->OnLevelFailed
                .Subscribe<&TutorialHandController::LevelEventSo_OnLevelEnded>(this));
    }
    if (screwEventSo)
        _subscriptions.push_back(
            screwEventSo->OnNutsTransferred
                .Subscribe<&TutorialHandController::ScrewEventSo_OnNutsTransferred>(this));
}

void TutorialHandController::LevelEventSo_OnLevelStarted() {
    // The puzzle of the day is not the first level, whatever the stored level says.
    _teaching = PlayerPrefsManager::GetLevel() == 0 && !DailyPuzzleManager::IsActive();
}
void TutorialHandController::LevelEventSo_OnLevelEnded() {
    Hide();
}
void TutorialHandController::LevelEventSo_OnLevelCompleted(int) {
    Hide();
}
void TutorialHandController::ScrewEventSo_OnNutsTransferred(
    const std::shared_ptr<NutTransferData>&) {
    Hide();
}

void TutorialHandController::Hide() {
    // Without this the next Update could set the alpha back to 1.
    _teaching = false;
    if (CanvasGroup* g = canvasGroup.Get()) g->alpha = 0;
}

SingleScrew* TutorialHandController::Target() const {
    if (!_teaching || !_move) return nullptr;
    SingleScrew* from = ScrewById(_move->from);
    SingleScrew* to = ScrewById(_move->to);
    if (!from || !to) return nullptr;
    // The first press made, the second is next.
    return from->SelectedNut() ? to : from;
}

void TutorialHandController::Update() {
    if (!_teaching) return;
    if (!_move) {
        const NoWayOutChecker* checker = NoWayOutChecker::Instance.Get();
        const ScrewController* controller = ScrewController::Instance.Get();
        const SolveResult* answer = checker ? checker->Answer() : nullptr;
        // No answer yet is not a failure: the next frame asks again. An answer without a winning
        // move, below, ends the lesson instead.
        if (!answer || !controller) return;
        const auto& screws = controller->allScrewList;
        if (answer->status != SolveStatus::Winnable || answer->moves.empty()) return Hide();
        const LevelMove& first = answer->moves.front();
        // The solver's from and to are used here as positions in allScrewList, so both are checked
        // against its range, the negative case before the cast to size_t. What is stored is the
        // screws' own ids, which ScrewById looks for.
        if (first.from < 0 || first.to < 0 || static_cast<size_t>(first.from) >= screws.size() ||
            static_cast<size_t>(first.to) >= screws.size())
            return Hide();
        _move = HintMove{screws[static_cast<size_t>(first.from)]->Id(),
                         screws[static_cast<size_t>(first.to)]->Id()};
    }
    SingleScrew* target = Target();
    RectTransform* at = pointer.Get();
    const Camera* camera = Camera::main();
    const Canvas* canvas = at ? CanvasAbove(at->transform()) : nullptr;
    CanvasGroup* group = canvasGroup.Get();
    if (!target || !at || !camera || !canvas || !group) return;
    // The fingertip on the top of the stack (or the bottom slot of an empty screw), where a
    // press lifts the nut.
    Vector3 point = target->transform().Position();
    // The top is found in the screw's local space and then transformed, so its scale and rotation
    // count: a centre y of 1 and a height of 4 give a local y of 3. Without the shape the screw's
    // own position serves.
    if (const BoxCollider* stack = target->stackPickShape.Get())
        point =
            target->transform().TransformPoint(stack->center + Vector3(0, 0.5f * stack->size.y, 0));
    const Vector3 screen = camera->WorldToScreenPoint(point);
    const float scale = canvas->ScaleFactor();
    // A point behind the camera has no usable place on screen, and the scale is a divisor below.
    // Screen pixels become canvas units: 1080 pixels at a scale of 2 are 540 units.
    if (screen.z <= 0 || scale <= 0) return;
    at->anchoredPosition = {screen.x / scale, screen.y / scale};
    // Down on the screw, up, and down again; the spot shows as the finger touches.
    const double phase = std::fmod(Time::time() / pressSeconds, 1.0);
    // Runs from 1 (raised) to 0 (touching) and back. With the default 0.9 s and 36 units, the hand
    // is 36 up with the spot invisible at phase 0; 0.45 s later it is at 0 and the spot's alpha is
    // 0.55.
    const float up = 0.5f * (1.0f + static_cast<float>(std::cos(phase * 6.283185307)));
    if (RectTransform* h = hand.Get()) h->anchoredPosition = {0, pressHeight * up};
    if (Image* spot = touchSpot.Get()) spot->color.a = 0.55f * (1.0f - up);
    // Comes last, so the hand is not revealed before it has been placed.
    group->alpha = 1;
}
