/*
 * Turns the start of a level into at most one line of text, held in a canvas group that is
 * invisible from Awake on. The start handler picks the idea, writes its line, fades the group in
 * and records the frame. Update then waits for a mouse press in a later frame and fades the group
 * out. The _shown flag links the two: while it is set no second tip is begun, and once it is
 * cleared presses are ignored.
 */
#include "Scripts/UI/LevelTipController.h"

#include <fmt/format.h>

#include "Platform/Core/Time.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/UITweens.h"
#include "Scripts/Data/Level System/LevelDataSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Managers/DailyPuzzleManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/PlayerPrefsManager.h"
#include "Scripts/UI/Timer/GameTimerController.h"

void LevelTipController::Awake() {
    if (CanvasGroup* g = canvasGroup.Get()) g->alpha = 0;
}

void LevelTipController::Start() {
    if (levelEventSo)
        _subscriptions.push_back(
            levelEventSo->OnLevelStarted
                .Subscribe<&LevelTipController::LevelEventSo_OnLevelStarted>(this));
}

std::string LevelTipController::TipText(LevelIdea idea, int capacity) {
    switch (idea) {
        case LevelIdea::Countdown:
            return "Now beat the clock at the top!";
        case LevelIdea::TwoRows:
            return "Two rows: tap screws front or back";
        case LevelIdea::NoEmptyScrew:
            return "No empty screw: match colours first";
        case LevelIdea::TallerScrew:
            // The one line that uses capacity: 6 gives "Taller screws: 6 nuts fill each one".
            return fmt::format("Taller screws: {} nuts fill each one", capacity);
    }
    return {};
}

void LevelTipController::LevelEventSo_OnLevelStarted() {
    // The puzzle of the day brings no idea of the main levels' (their tips go by the stored
    // level, which it leaves alone).
    if (!levelManager || _shown || DailyPuzzleManager::IsActive()) return;
    const int level = PlayerPrefsManager::GetLevel();
    const std::optional<LevelIdea> idea =
        LevelIdeas::ToldAt(level, levelManager->levelDatas, &GameTimerController::CountsDown);
    // A countdown idea also needs a countdown in the level being played; the other ideas pass
    // without that test.
    if (!idea || (*idea == LevelIdea::Countdown && !GameTimerController::LevelHasCountdown()))
        return;
    const LevelDataSo* record = levelManager->SelectedLevel();
    const int capacity = record ? LevelIdeas::MaxCapacity(record->screwControllerData) : 0;
    CanvasGroup* g = canvasGroup.Get();
    // Leaving before _shown is set means Update never waits to hide a tip that had nothing to
    // appear in.
    if (!g) return;
    if (Text* t = tipTxt.Get()) t->text = TipText(*idea, capacity);
    // A fade-out from an earlier tip may still be running and would pull alpha down against the
    // new fade.
    Tweens::KillTweensOf(*g);
    Tweens::Fade(*g, 1.0f, 0.25f).SetEase(Ease::Linear);
    _shown = true;
    _shownFrame = Time::frameCount();
}

void LevelTipController::Update() {
    // The press that started the level is not the first press of play.
    if (!_shown || Time::frameCount() == _shownFrame || !Input::GetMouseButtonDown(0)) return;
    _shown = false;
    if (CanvasGroup* g = canvasGroup.Get()) {
        Tweens::KillTweensOf(*g);
        Tweens::Fade(*g, 0.0f, 0.2f).SetEase(Ease::Linear);
    }
}
