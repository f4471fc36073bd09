/*
 * Keeps the ordered stack of nuts on a screw and carries out selecting, moving, undoing and
 * completing on it. A lifted nut stays in the stack until a move takes it off, so selection and
 * settling both work from the top slot. Moves and undos change the stacks at once and leave
 * staggered motions running; the end of the last motion starts the landing punches, and the last
 * punch runs the completion check. Two locks guard against selection while nuts are generated or
 * moved. Changes to the stack or the selection end by refitting the pick shapes.
 */
#include "Scripts/Screw/SingleScrew.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Platform/Core/Time.h"
#include "Platform/Tween/Tweens.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Managers/AudioManager.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/Screw/ScrewController.h"

// Sections: set-up; selection; moves; completion; slots; level tool; trace.

// --- set-up ---

void SingleScrew::Initialize(const SingleScrewData& singleScrewData1, bool withAnim, bool isTest) {
    singleScrewData = singleScrewData1;
    transform().SetLocalPosition(singleScrewData.screwPosition);
    _id = singleScrewData.id;
    _maxCapacity = singleScrewData.maxCapacity;
    FitPickShapes();
    if (!isTest) {
        Tasks::Start(*this, GenerateNuts(withAnim));
        return;
    }
    // In test mode the nuts already under the screw are used instead of new ones. Nuts and levels
    // are paired by index and the surplus on either side is left alone: with 3 nuts and 4 levels,
    // the fourth level goes unused.
    GetNuts();
    const auto& levels = singleScrewData.nutLevelList;
    for (size_t i = 0; i < _allNutsList.size() && levels && i < levels->size(); ++i)
        _allNutsList[i]->Initialize((*levels)[i]);
}

Task SingleScrew::GenerateNuts(bool withAnim) {
    // Stays locked until the last nut is on the stack, since with animation the coroutine spans
    // many frames and a half-built screw must not be selected.
    _isLocked = true;
    if (singleScrewData.nutLevelList && nutPrefab) {
        // A copy: the record could be replaced while the nuts appear.
        const std::vector<int32_t> levels = *singleScrewData.nutLevelList;
        for (int32_t level : levels) {
            GameObject* obj = World::Instantiate(*nutPrefab, &transform());
            auto* nut = obj->GetComponent<SingleNut>();
            if (!nut) continue;
            obj->transform.SetLocalScale({0, 0, 0});
            obj->transform.SetLocalPosition(nutSpawnPoint ? nutSpawnPoint->LocalPosition()
                                                          : Vector3(0, 0, 0));
            nut->Initialize(level);
            if (withAnim) {
                // The nut may be destroyed during the wait, so it is held through a Ref and
                // skipped if gone. It joins the stack only afterwards, which keeps the slot it was
                // sent to the next free one.
                Ref<SingleNut> alive(nut);
                co_await nut->InitializePositionAsync(GetAvailableNutPosition());
                if (!alive) continue;
            } else {
                obj->transform.SetPosition(GetAvailableNutPosition());
                obj->transform.SetLocalScale({1, 1, 1});
            }
            AddNut(nut);
        }
    }
    _isLocked = false;
}

// --- selection ---

bool SingleScrew::IsSelectable() const {
    return !_isLocked && !_allNutsList.empty();
}

bool SingleScrew::SelectScrew() {
    if (!IsSelectable()) return false;
    SingleNut* top = GetLastNut();
    _selectedNut = top;
    top->SelectDeselectNutSeq(nutSpawnPoint->Position(), true);
    FitPickShapes();
    return true;
}

void SingleScrew::DeselectScrew() {
    // The lifted nut is still the last in the stack, so its slot is the count less one: with 3
    // nuts it settles into slot 2. Without a selection nothing moves.
    if (SingleNut* nut = _selectedNut.Get()) nut->SelectDeselectNutSeq(GetLastNutPosition(), false);
    _selectedNut.Reset();
    FitPickShapes();
}

bool SingleScrew::CheckForTransfer(const SingleNut* nut) const {
    // An empty screw takes any colour; otherwise there must be room and the top nut must match.
    if (_allNutsList.empty()) return true;
    if (!IsAvailable()) return false;
    return nut && GetLastNut()->Level() == nut->Level();
}

// --- moves ---

std::shared_ptr<NutTransferData::NutList> SingleScrew::AllTransferableNuts(int maxCount) {
    auto result = std::make_shared<NutTransferData::NutList>();
    SingleNut* selected = _selectedNut.Get();
    if (!selected) return result;
    const int colour = selected->Level();
    // Takes nuts from the top down, so the result lists the top nut first. With levels 2, 1, 1, 1
    // from the bottom and maxCount 2, it returns two 1s and leaves 2, 1. The limit is tested after
    // a nut is taken, so maxCount must be at least 1.
    while (!_allNutsList.empty()) {
        SingleNut* nut = _allNutsList.back();
        if (nut->Level() != colour) break;
        result->push_back(nut);
        RemoveNut(nut);
        if (static_cast<int>(result->size()) >= maxCount) break;
    }
    return result;
}

namespace {
// The "already finished" task the moves hand back.
Task Finished() {
    co_return;
}
}  // namespace

Task SingleScrew::TransferNut(SingleScrew* fromScrew) {
    fromScrew->_isLocked = true;
    _isLocked = true;
    auto moved = fromScrew->AllTransferableNuts(GetAvailableCapacity());
    // Set before the nuts land, so that IsCompletionDue can already count this screw as finished
    // while they are in flight.
    if (!moved->empty()) _checkDue = true;
    for (size_t i = 0; i < moved->size(); ++i) {
        SingleNut* nut = (*moved)[i].Get();
        Sequence motion = nut->TransferNutToOtherScrew(fromScrew, this, i == 0);
        // Each nut starts 0.05 seconds after the one before, the third at 0.10, so the last in the
        // list is the one whose end starts the punches.
        motion.SetDelay(static_cast<float>(i) * 0.05f);
        if (i + 1 == moved->size())
            motion.OnComplete([this, moved] { PunchScaleAndCheckForComplete(moved); });
    }
    // The lifted nut has gone with the move.
    fromScrew->_selectedNut.Reset();
    fromScrew->FitPickShapes();
    // Raised once the selection is cleared, with both screws still locked. The record shares the
    // list of moved nuts, top nut first.
    screwEventSo->InvokeNutsTransferred(std::make_shared<NutTransferData>(fromScrew, this, moved));
    fromScrew->_isLocked = false;
    _isLocked = false;
    return Finished();
}

Task SingleScrew::TransferNutWithData(const std::shared_ptr<NutTransferData>& data) {
    SingleScrew* source = data->toScrew.Get();
    if (!source || !data->transferNutsList) return Finished();
    source->_isLocked = true;
    _isLocked = true;
    auto list = data->transferNutsList;
    // The move listed the top nut first, so the nut that landed last is at the end. Nuts C, B, A
    // taken from a stack A, B, C become A, B, C here, and going back in that order restores the
    // original stack. The reversal changes the record's own list.
    std::reverse(list->begin(), list->end());
    if (!list->empty()) _checkDue = true;
    for (size_t i = 0; i < list->size(); ++i) {
        SingleNut* nut = (*list)[i].Get();
        if (!nut) continue;
        source->RemoveNut(nut);
        Sequence motion = nut->TransferNutToOtherScrew(source, this, false);
        motion.SetDelay(static_cast<float>(i) * 0.05f);
        if (i + 1 == list->size())
            motion.OnComplete([this, list] { PunchScaleAndCheckForComplete(list); });
    }
    source->_isLocked = false;
    _isLocked = false;
    return Finished();
}

void SingleScrew::AddNut(SingleNut* nut) {
    _allNutsList.push_back(nut);
    FitPickShapes();
}

void SingleScrew::SlideTo(Vector3 localPosition, float seconds) {
    const Transform* parent = transform().Parent();
    // The slide runs in world space, so the target is converted from the parent's space, while the
    // record keeps the local position.
    _slideTarget = parent ? parent->TransformPoint(localPosition) : localPosition;
    singleScrewData.screwPosition = localPosition;
    // Stops an earlier slide where it is, so that two tweens do not pull the same transform.
    _slide.Kill(false);
    _slide = Tweens::Move(transform(), _slideTarget, seconds).SetEase(Ease::OutCubic);
}

void SingleScrew::Rise(float seconds) {
    transform().SetLocalScale({0, 0, 0});
    Tweens::Scale(transform(), {1, 1, 1}, seconds).SetEase(Ease::OutBack);
}

Vector3 SingleScrew::HomePosition() const {
    return _slide.IsActive() ? _slideTarget : transform().Position();
}

bool SingleScrew::HasNutMoving() const {
    return std::any_of(_allNutsList.begin(), _allNutsList.end(),
                       [](const SingleNut* nut) { return nut && nut->IsMoving(); });
}

void SingleScrew::SetMarked(bool marked) {
    MeshRenderer* base = baseRenderer.Get();
    if (!base || !markedMaterial || marked == IsMarked()) return;
    if (markedRing) markedRing->SetActive(marked);
    if (marked) {
        _markedOver = base->material;
        base->material = markedMaterial;
        if (MeshRenderer* rod = rodRenderer.Get()) {
            // During a refusal flash the rod may be wearing the flash material, so its real one is
            // taken from _rodOwn. It must be read before the next line replaces it.
            _rodUnderMark = IsShowingRefused() ? _rodOwn : rod->material;
            SetRodMaterial(markedMaterial);
        }
    } else {
        base->material = _markedOver;
        _markedOver = nullptr;
        if (rodRenderer.Get())
            SetRodMaterial(_isCompletedPublic && completedMaterial ? completedMaterial
                                                                   : _rodUnderMark);
        _rodUnderMark = nullptr;
    }
}

void SingleScrew::RemoveNut(SingleNut* nut) {
    auto it = std::find(_allNutsList.begin(), _allNutsList.end(), nut);
    if (it != _allNutsList.end()) _allNutsList.erase(it);
    FitPickShapes();
}

// --- picking ---

bool SingleScrew::IsNutLifted() const {
    const SingleNut* lifted = _selectedNut.Get();
    return lifted && !_allNutsList.empty() && _allNutsList.back() == lifted;
}

void SingleScrew::FitPickShapes() {
    const bool lifted = IsNutLifted();
    if (BoxCollider* box = liftedPickShape.Get()) box->SetEnabled(lifted);
    BoxCollider* box = stackPickShape.Get();
    if (!box) return;
    // The nuts at rest: the lifted one hovers above, in its own shape.
    const int resting = std::max(static_cast<int>(_allNutsList.size()) - (lifted ? 1 : 0), 1);
    const float start = nutStartPoint ? nutStartPoint->LocalPosition().y : 0.0f;
    const float top =
        start + nutOffset * static_cast<float>(resting - 1) + nutHalfHeight + pickAboveNut;
    box->center.y = 0.5f * (pickBottom + top);
    box->size.y = top - pickBottom;
}

// --- the refusal flash ---

void SingleScrew::SetRodMaterial(const Material* material) {
    // While the flash runs, Update overwrites the rod, so the change goes to _rodOwn and shows
    // when the flash next goes dark or ends.
    if (IsShowingRefused())
        _rodOwn = material;
    else if (MeshRenderer* rod = rodRenderer.Get())
        rod->material = material;
}

void SingleScrew::ShowRefused() {
    MeshRenderer* rod = rodRenderer.Get();
    // Saved only when no flash is on; a restart would otherwise store the flash material as the
    // rod's own.
    if (!IsShowingRefused() && rod) _rodOwn = rod->material;
    _refusedSinceNs = Time::UnscaledTimeNs();
    AudioManager::Play(&AudioManager::refusedMoveSound);
}

void SingleScrew::Update() {
    if (!IsShowingRefused()) return;
    const int64_t since = Time::UnscaledTimeNs() - _refusedSinceNs;
    // The flash has four phases of 120 ms: at 130 ms the phase is 1 and dark, at 250 ms it is 2
    // and lit. Once 480 ms have passed, this frame restores the rod before the flash is switched
    // off.
    const bool over = since >= RefusedFlashNs;
    // On, off, on, off: a blink the eye catches without hiding the stack.
    const bool lit = !over && (since / RefusedBlinkNs) % 2 == 0;
    if (refusedMark) refusedMark->SetActive(lit);
    if (MeshRenderer* rod = rodRenderer.Get(); rod && refusedMaterial)
        rod->material = lit ? refusedMaterial : _rodOwn;
    if (over) _refusedSinceNs = -1;
}

// --- completion ---

void SingleScrew::PunchScaleAndCheckForComplete(std::shared_ptr<NutTransferData::NutList> list) {
    for (size_t i = 0; i < list->size(); ++i) {
        SingleNut* nut = (*list)[i].Get();
        if (!nut) continue;
        const bool last = i + 1 == list->size();
        nut->PunchScale([this, last] {
            if (last) CheckForComplete();
        });
    }
}

bool SingleScrew::IsFullOfOneColour() const {
    // An empty stack never counts as full, whatever the capacity.
    if (_allNutsList.empty() || static_cast<int>(_allNutsList.size()) < _maxCapacity) return false;
    const int bottom = _allNutsList.front()->Level();
    for (SingleNut* nut : _allNutsList)
        if (nut->Level() != bottom) return false;
    return true;
}

bool SingleScrew::IsCompletionDue() const {
    // Needs a pending landing, so a screw laid out already full of one colour is not due.
    return _checkDue && !_isCompleted && IsFullOfOneColour();
}

bool SingleScrew::CheckForComplete() {
    _checkDue = false;
    if (!IsFullOfOneColour()) return false;
    if (_isCompleted) return false;
    // Set before the event, so that listeners see the completion as no longer due and it is
    // announced once. IsCompleted turns true only after the event and the effects.
    _isCompleted = true;
    screwEventSo->InvokeScrewCompleted(this);
    // The screw that wins the level rings with the win instead.
    if (!ScrewController::BoardIsWon()) AudioManager::Play(&AudioManager::screwCompletedSound);
    if (ParticleSystem* p = screwCompletedParticle.Get()) p->Play();
    if (completedMaterial) SetRodMaterial(completedMaterial);
    if (completedCap) completedCap->SetActive(true);
    _isCompletedPublic = true;
    return true;
}

// --- slots ---

Vector3 SingleScrew::SlotPosition(int n) const {
    Vector3 base = nutStartPoint ? nutStartPoint->Position() : transform().Position();
    return base + Vector3(0, nutOffset * static_cast<float>(n), 0);
}

Vector3 SingleScrew::GetAvailableNutPosition() const {
    return SlotPosition(static_cast<int>(_allNutsList.size()));
}

// --- level tool ---

void SingleScrew::GetNuts() {
    _allNutsList.clear();
    for (Transform* child : transform().Children()) {
        GameObject* obj = child->gameObject();
        // Inactive children are passed over, so hidden nuts do not take up a slot.
        if (!obj->ActiveSelf()) continue;
        if (auto* nut = obj->GetComponent<SingleNut>()) _allNutsList.push_back(nut);
    }
    FitPickShapes();
}

SingleScrewData SingleScrew::GetSingleScrewData() {
    GetNuts();
    SingleScrewData data;
    data.screwPosition = transform().LocalPosition();
    std::vector<int32_t> levels;
    for (SingleNut* nut : _allNutsList) levels.push_back(nut->Level());
    // An empty screw gets an empty list here, not an absent one.
    data.nutLevelList = levels;
    return data;
}

void SingleScrew::AddNut() {
    if (!nutPrefab) return;
    GameObject* obj = World::Instantiate(*nutPrefab, &transform());
    auto* nut = obj->GetComponent<SingleNut>();
    if (!nut) return;
    nut->Initialize(nutLevel);
    // The position must be read before the nut is added, or it would sit one slot too high.
    obj->transform.SetPosition(GetAvailableNutPosition());
    AddNut(nut);
}

// --- trace ---

std::string TracePayloadJson(SingleScrew* screw) {
    return std::to_string(screw ? screw->Id() : -1);
}

std::string TracePayloadJson(const std::shared_ptr<NutTransferData>& data) {
    nlohmann::ordered_json j;
    SingleScrew* from = data ? data->fromScrew.Get() : nullptr;
    SingleScrew* to = data ? data->toScrew.Get() : nullptr;
    // A missing screw is written as -1. Keys keep this order, for example
    // {"from":0,"to":2,"nuts":3}.
    j["from"] = from ? from->Id() : -1;
    j["to"] = to ? to->Id() : -1;
    j["nuts"] = data && data->transferNutsList ? data->transferNutsList->size() : 0;
    return j.dump();
}
