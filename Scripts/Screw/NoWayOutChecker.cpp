/*
 * Judges the board by feeding a snapshot of it to a search that Update advances a slice per frame.
 * The event handlers do no judging themselves: they set _dirty, and Update takes a new snapshot
 * once the board is whole and no longer rearranging, dropping the old search and answer. While
 * _dirty waits, an older search is not stepped either, so it cannot announce a verdict on a board
 * that has changed. The end of the level stops all of this for good.
 */
#include "Scripts/Screw/NoWayOutChecker.h"

#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/Screw/NutTransferData.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"

NoWayOutChecker::NoWayOutChecker() = default;
NoWayOutChecker::~NoWayOutChecker() = default;

void NoWayOutChecker::Awake() {
    Instance = this;
}

void NoWayOutChecker::Start() {
    _subscriptions.push_back(
        levelEventSo->OnLevelStarted.Subscribe<&NoWayOutChecker::LevelEventSo_OnLevelStarted>(
            this));
    _subscriptions.push_back(
        screwEventSo->OnNutsTransferred.Subscribe<&NoWayOutChecker::ScrewEventSo_OnNutsTransferred>(
            this));
    _subscriptions.push_back(
        powerUpEventSo->OnRollbackPowerUp
            .Subscribe<&NoWayOutChecker::PowerUpEventSo_OnRollbackPowerUp>(this));
    _subscriptions.push_back(
        powerUpEventSo->OnAddScrewPowerUp
            .Subscribe<&NoWayOutChecker::PowerUpEventSo_OnAddScrewPowerUp>(this));
    _subscriptions.push_back(
        levelEventSo->OnLevelCompleted.Subscribe<&NoWayOutChecker::LevelEventSo_OnLevelCompleted>(
            this));
    _subscriptions.push_back(
        levelEventSo->OnLevelFailed.Subscribe<&NoWayOutChecker::LevelEventSo_OnLevelEnded>(this));
}

// The stacks change at once within a move or an undo, but the undo's own handler may run
// after this one: the board is read on the next frame.
void NoWayOutChecker::ScrewEventSo_OnNutsTransferred(const std::shared_ptr<NutTransferData>& move) {
    // Kept as bare addresses that ReadBoard only compares and does not follow, so a screw that has
    // since gone does no harm here.
    if (move) _landedOn.insert(move->toScrew.Get());
    _dirty = true;
}

void NoWayOutChecker::PowerUpEventSo_OnRollbackPowerUp(
    const std::shared_ptr<NutTransferData>& move) {
    if (move) _landedOn.insert(move->fromScrew.Get());
    _dirty = true;
}

void NoWayOutChecker::PowerUpEventSo_OnAddScrewPowerUp() {
    // Withdrawn here and not left to Update, which may wait many frames for the new screw to be
    // placed.
    _announced = false;
    _dirty = true;
}

// The hint may be asked for before the first move.
void NoWayOutChecker::LevelEventSo_OnLevelStarted() {
    _dirty = true;
}

void NoWayOutChecker::LevelEventSo_OnLevelCompleted(int) {
    LevelEventSo_OnLevelEnded();
}

void NoWayOutChecker::LevelEventSo_OnLevelEnded() {
    // Nothing sets this back, so one checker serves one level.
    _over = true;
    _search.reset();
}

LevelBoard NoWayOutChecker::ReadBoard(const ScrewController& controller,
                                      const std::set<const void*>& landedOn) {
    LevelBoard board;
    board.spareCount = controller.EmptyScrewCount();
    for (size_t i = 0; i < controller.allScrewList.size(); ++i) {
        const SingleScrew* screw = controller.allScrewList[i];
        LevelBoardScrew s;
        s.id = static_cast<int32_t>(i);
        s.capacity = screw->MaxCapacity();
        for (const SingleNut* nut : screw->Nuts()) s.nuts.push_back(nut->Level());
        // A full screw of one colour counts only if a move or an undo put nuts on it. With
        // capacity 4, the levels 2, 2, 2, 2 complete a screw that was landed on, but not one that
        // was dealt that way.
        bool oneColour = static_cast<int>(s.nuts.size()) == s.capacity;
        for (int32_t level : s.nuts) oneColour = oneColour && level == s.nuts[0];
        s.completed = screw->IsCompleted() || (oneColour && landedOn.count(screw) > 0);
        board.screws.push_back(std::move(s));
    }
    return board;
}

void NoWayOutChecker::Update() {
    if (_over) return;
    if (_dirty) {
        const ScrewController* controller = ScrewController::Instance.Get();
        if (!controller || controller->IsRearranging()) return;
        // A locked screw is still being filled (its nuts appear one by one at the start):
        // the board is judged once it is whole.
        for (const SingleScrew* screw : controller->allScrewList)
            if (screw->IsLocked()) return;
        // Cleared only after the checks above have passed; until then each frame tries again.
        _dirty = false;
        _announced = false;
        _search.reset();
        _answer.reset();
        const LevelBoard board = ReadBoard(*controller, _landedOn);
        if (board.IsWon()) return;  // the level is being won: nothing to judge
        _search = std::make_unique<LevelSearch>(board, SolveLimits{.maxStates = maxStates});
    }
    if (!_search || !_search->Step(static_cast<uint64_t>(expansionsPerFrame))) return;
    _answer = _search->Result();
    const bool noWayOut = _answer->status == SolveStatus::NotWinnable;
    // Dropped before the event is raised, so a listener that asks finds Checking() false and
    // Announced() true.
    _search.reset();
    if (noWayOut) {
        _announced = true;
        screwEventSo->InvokeNoMovesLeft();
    }
}
