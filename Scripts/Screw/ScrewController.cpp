/*
 * Keeps the list of screws on the board and decides when the level is complete, which moves can be
 * undone and when the extra screw is placed. Events drive it: the chosen level data fills
 * allScrewList, a transfer adds a record to the history, and a completion is counted against the
 * screws that are not spares and empties the history. CheckForRollback takes a record out of the
 * history, RestoreRollback can put it back, and RollbackMove carries it out. A request for the
 * extra screw is only noted, and Update places the screw once the board is at rest.
 */
#include "Scripts/Screw/ScrewController.h"

#include <algorithm>
#include <map>

#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Scripts/Data/Level System/LevelDataSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Managers/HapticManager.h"
#include "Scripts/Screw/BoardLayout.h"
#include "Scripts/Screw/SingleScrew.h"

void ScrewController::Awake() {
    if (Instance) {
        World::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void ScrewController::Start() {
    _subscriptions.push_back(
        levelEventSo->OnLevelDataSelected
            .Subscribe<&ScrewController::LevelEventSo_OnLevelDataSelected>(this));
    _subscriptions.push_back(
        screwEventSo->OnScrewCompleted.Subscribe<&ScrewController::ScrewEventSo_OnScrewCompleted>(
            this));
    _subscriptions.push_back(
        screwEventSo->OnNutsTransferred.Subscribe<&ScrewController::ScrewEventSo_OnNutsTransferred>(
            this));
    _subscriptions.push_back(
        powerUpEventSo->OnRollbackPowerUp.Subscribe<&ScrewController::RollbackMove>(this));
    _subscriptions.push_back(
        powerUpEventSo->OnAddScrewPowerUp
            .Subscribe<&ScrewController::PowerUpEventSo_OnAddScrewPowerUp>(this));
    if (_isTest) InitScrewOnEditMode();
}

void ScrewController::LevelEventSo_OnLevelDataSelected(const LevelDataSo* selectedLevelData) {
    // In test mode InitScrewOnEditMode fills the screws already listed, so only the spare count is
    // taken here, and from levelDataSo, not from the level selected.
    if (_isTest) {
        _emptyScrewCount = levelDataSo ? levelDataSo->screwControllerData.emptyScrewCount : 0;
        return;
    }
    if (!selectedLevelData) return;
    _emptyScrewCount = selectedLevelData->screwControllerData.emptyScrewCount;
    GenerateScrewsWithData(selectedLevelData, true);
}

// Adds to allScrewList without emptying it, so a board that is to be replaced needs ClearLevel
// first.
void ScrewController::GenerateScrewsWithData(const LevelDataSo* selectedLevelData, bool withAnim) {
    if (!selectedLevelData || !screwPrefab) return;
    for (const SingleScrewData& record : selectedLevelData->screwControllerData.allScrewDataList) {
        GameObject* obj = World::Instantiate(*screwPrefab, &transform());
        auto* screw = obj->GetComponent<SingleScrew>();
        if (!screw) continue;
        screw->Initialize(record, withAnim, false);
        allScrewList.push_back(screw);
    }
    LaidOut();
}

void ScrewController::ScrewEventSo_OnNutsTransferred(const std::shared_ptr<NutTransferData>& arg0) {
    nutTransferDataList->push_back(arg0);
}

void ScrewController::ScrewEventSo_OnScrewCompleted(SingleScrew* completedScrew) {
    _completedScrewList.push_back(completedScrew);
    const int n = static_cast<int>(_completedScrewList.size());
    // With 8 screws and 2 spares the sixth completion ends the level, for a reward drawn between
    // 600 and 900.
    if (n == static_cast<int>(allScrewList.size()) - _emptyScrewCount) {
        int reward = Random::Range(n * 100, n * 150);
        if (HapticManager* haptics = HapticManager::Instance.Get())
            haptics->PlayHaptic(HapticPreset::Success);
        levelEventSo->InvokeOnLevelCompleted(reward);
    }
    // No move made before a completion can be undone afterwards.
    nutTransferDataList->clear();
    _transferDataCopy.reset();
}

// The screw is only promised here, because nuts may still be in flight and the rows cannot be
// measured and moved under them.
void ScrewController::PowerUpEventSo_OnAddScrewPowerUp() {
    if (HasExtraScrew() || IsWon() || allScrewList.empty()) return;
    _extraScrewOwed = true;
}

// True from the request until the slide is over, so that NoWayOutChecker does not judge a board
// about to gain a screw. A negative _rearrangedAtNs stands for no slide at all.
bool ScrewController::IsRearranging() const {
    return _extraScrewOwed || (_rearrangedAtNs >= 0 && Time::TimeNs() < _rearrangedAtNs);
}

bool ScrewController::IsAtRest() const {
    for (const SingleScrew* screw : allScrewList)
        if (!screw || screw->IsLocked() || screw->HasNutMoving()) return false;
    return true;
}

void ScrewController::Update() {
    if (_extraScrewOwed && IsAtRest()) PlaceExtraScrew();
}

void ScrewController::PlaceExtraScrew() {
    // Cleared before anything can fail, so a missing prefab ends the request and is not tried
    // again each frame.
    _extraScrewOwed = false;
    if (!screwPrefab) return;
    // In the order of allScrewList, since grown.positions is matched back to the screws by index.
    std::vector<Vector3> spots;
    for (const SingleScrew* screw : allScrewList)
        spots.push_back(screw->transform().LocalPosition());
    const BoardLayout::Grown grown = BoardLayout::WithOneMore(spots);
    // The board's own capacity (its most common one, the larger of a tie), and an id of
    // its own.
    std::map<int, int> capacities;
    int32_t id = 0;
    for (const SingleScrew* screw : allScrewList) {
        ++capacities[screw->MaxCapacity()];
        id = std::max(id, static_cast<int32_t>(screw->Id()) + 1);
    }
    SingleScrewData record;
    record.screwPosition = grown.added;
    record.nutLevelList = std::vector<int32_t>{};
    // Capacities 4, 4, 5 give 4, while 4, 4, 5, 5 tie and give 5. The board must hold a screw at
    // this point, as the result of max_element is read directly; the request is refused on an
    // empty one.
    record.maxCapacity =
        std::max_element(capacities.begin(), capacities.end(), [](const auto& a, const auto& b) {
            return a.second < b.second || (a.second == b.second && a.first < b.first);
        })->first;
    record.id = id;

    // Screws in rows that stay put come back with the very same position and are skipped. When the
    // new screw joins a row at x -1, 0 and 1, that row slides to -1.5, -0.5 and 0.5 and the new
    // screw stands at 1.5.
    for (size_t i = 0; i < allScrewList.size(); ++i)
        if (grown.positions[i] != spots[i])
            allScrewList[i]->SlideTo(grown.positions[i], extraScrewSeconds);
    GameObject* obj = World::Instantiate(*screwPrefab, &transform());
    auto* screw = obj->GetComponent<SingleScrew>();
    if (!screw) return;
    screw->Initialize(record, false, false);
    screw->Rise(extraScrewSeconds);
    allScrewList.push_back(screw);
    _extraScrew = screw;
    // A spare: the screws to complete stay as many as they were.
    ++_emptyScrewCount;
    // While this moment lies ahead IsRearranging stays true, which makes BoardCamera glide to the
    // grown board and not jump.
    _rearrangedAtNs = Time::TimeNs() + static_cast<int64_t>(extraScrewSeconds * 1e9);
    LaidOut();
}

// Counts the screws whose completion is due on top of those already reported, so the board is won
// before the last report arrives. With 8 screws, 2 spares and 5 completed, one screw that is due
// is enough.
bool ScrewController::IsWon() const {
    const int target = static_cast<int>(allScrewList.size()) - _emptyScrewCount;
    if (target <= 0) return false;  // such a board never completes
    int done = static_cast<int>(_completedScrewList.size());
    for (const SingleScrew* screw : allScrewList)
        if (screw && !screw->IsDestroyed() && screw->IsCompletionDue()) ++done;
    return done >= target;
}

bool ScrewController::BoardIsWon() {
    const ScrewController* controller = Instance.Get();
    return controller && controller->IsWon();
}

// Walks back from the newest record and takes out the first whose two screws still stand and are
// not completed; the records it passes over stay in the history. Since the record leaves the
// history at once, a second request cannot be given the same move.
std::shared_ptr<NutTransferData> ScrewController::CheckForRollback() {
    auto& history = *nutTransferDataList;
    if (history.empty()) return nullptr;
    _transferDataCopy = nutTransferDataList;
    for (size_t i = history.size(); i-- > 0;) {
        const auto& record = history[i];
        SingleScrew* to = record->toScrew.Get();
        SingleScrew* from = record->fromScrew.Get();
        // A screw that has gone (or completed) can't take part in an undo.
        if (!to || !from || to->IsCompleted() || from->IsCompleted()) continue;
        // A copy of the pointer, because `record` refers into the vector that erase is about to
        // shift.
        auto taken = record;
        // RestoreRollback compares against this count to tell whether a screw was completed in the
        // meantime.
        _completedAtHandOut = _completedScrewList.size();
        history.erase(history.begin() + static_cast<std::ptrdiff_t>(i));
        return taken;
    }
    return nullptr;
}

void ScrewController::RestoreRollback(const std::shared_ptr<NutTransferData>& move) {
    // A completion since it was handed out has closed the history to everything before it.
    if (!move || _completedScrewList.size() != _completedAtHandOut) return;
    nutTransferDataList->push_back(move);
}

void ScrewController::RollbackMove(const std::shared_ptr<NutTransferData>& data) {
    Tasks::Start(*this, RollbackMoveTask(data));
}

// The record is taken by value so that the coroutine holds its own share of it while suspended.
Task ScrewController::RollbackMoveTask(std::shared_ptr<NutTransferData> data) {
    if (!data) co_return;
    SingleScrew* from = data->fromScrew.Get();
    SingleScrew* to = data->toScrew.Get();
    // The move was chosen at the tap; a screw it touches may have completed while the
    // advertisement played (the move's own landing, typically). Taking nuts off a completed
    // screw would leave it counted but no longer full, and the level could not be won. Nor
    // may the board have moved on under the record: its nuts must still be the top of the
    // screw they went to, and the screw they came from must have room for them, or the undo
    // would put a nut in two stacks. Either way the player is told that nothing was undone.
    if (!from || !to || from->IsCompleted() || to->IsCompleted() ||
        !IsStillOnBoard(*data, *from, *to)) {
        powerUpEventSo->InvokeCantRollback();
        co_return;
    }
    co_await from->TransferNutWithData(data);
}

bool ScrewController::IsStillOnBoard(const NutTransferData& move, const SingleScrew& from,
                                     const SingleScrew& to) {
    if (!move.transferNutsList || move.transferNutsList->empty()) return false;
    const auto& moved = *move.transferNutsList;
    const auto& onTarget = to.Nuts();
    // Tested before `top` is worked out, which could otherwise lie before the start of the stack.
    // The source needs room for the whole move: 2 nuts going back to 3 on a capacity of 4 are
    // refused.
    if (moved.size() > onTarget.size() ||
        static_cast<int>(moved.size() + from.Nuts().size()) > from.MaxCapacity())
        return false;
    // The end of Nuts() is the top of the stack. With 4 nuts on the target and 2 moved, only the
    // last two are searched, and their order is not compared.
    const auto top = onTarget.end() - static_cast<std::ptrdiff_t>(moved.size());
    for (const Ref<SingleNut>& nut : moved) {
        SingleNut* n = nut.Get();
        if (!n || std::find(top, onTarget.end(), n) == onTarget.end()) return false;
    }
    return true;
}

ScrewControllerData ScrewController::GetScrewControllerData() {
    ScrewControllerData data;
    for (size_t i = 0; i < allScrewList.size(); ++i) {
        SingleScrewData record = allScrewList[i]->GetSingleScrewData();
        // The place in the list replaces the screw's own id, so the ids in the data run from 0
        // without gaps.
        record.id = static_cast<int32_t>(i);
        data.allScrewDataList.push_back(record);
    }
    return data;
}

void ScrewController::GenerateLevel() {
    GenerateScrewsWithData(levelDataSo, false);
}

void ScrewController::ClearLevel() {
    for (SingleScrew* screw : allScrewList) World::DestroyImmediate(screw->gameObject());
    allScrewList.clear();
    LaidOut();
}

// The new screw gets no record and the spare count stays as it is, so the number of screws to
// complete goes up by one.
void ScrewController::AddScrew() {
    if (!screwPrefab) return;
    GameObject* obj = World::Instantiate(*screwPrefab, &transform());
    if (auto* screw = obj->GetComponent<SingleScrew>()) allScrewList.push_back(screw);
    LaidOut();
}

void ScrewController::InitScrewOnEditMode() {
    if (!levelDataSo) return;
    const auto& records = levelDataSo->screwControllerData.allScrewDataList;
    // Records and screws are paired by index and the shorter list sets the end; screws beyond it
    // are left as they are.
    for (size_t i = 0; i < allScrewList.size() && i < records.size(); ++i)
        allScrewList[i]->Initialize(records[i], false, true);
    LaidOut();
}
