/*
 * Builds a nut's movements as tween sequences timed by nutAnimationSo, and sets its material from
 * its level. RotateNutSeq is the shared part: lift, settle and appear each run it beside their
 * move, and a transfer chains lift, jump and settle. Those builders hand their sequences to
 * Started, and IsMoving reads the list it keeps. The landing punch lives apart in _punch, so it
 * doesn't count as moving.
 */
#include "Scripts/Nuts/SingleNut.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Data/NutAnimationSo.h"
#include "Scripts/Data/NutMaterialSo.h"
#include "Scripts/Managers/AudioManager.h"
#include "Scripts/Managers/HapticManager.h"
#include "Scripts/Screw/SingleScrew.h"

namespace {
// A loop count of 0 in the tuning still plays the turn once.
int Turns(int count) {
    return std::max(1, count);
}

void PlayHaptic() {
    if (HapticManager* h = HapticManager::Instance.Get()) h->PlayHaptic(HapticPreset::RigidImpact);
}
}  // namespace

void SingleNut::Initialize(int level) {
    _level = level;
    nutLevel = level;
    SetNutMaterial();
}

// The reverse of Initialize: nutLevel is the source here, and Level() answers the edited colour
// only after this has run.
void SingleNut::InitializeNut() {
    _level = nutLevel;
    SetNutMaterial();
}

void SingleNut::SetNutMaterial() {
    if (!nutMaterialSo) return;
    const Material* m = nutMaterialSo->GetMaterial(_level);
    if (MeshRenderer* r = nutMeshRenderer.Get()) r->material = m;
}

Sequence SingleNut::RotateNutSeq(bool isSelected) {
    Vector3 e = transform().LocalEulerAngles();
    Sequence seq = Tweens::NewSequence();
    // The sound is part of the sequence, so it plays when the turn begins, and again on every loop
    // the caller sets.
    seq.PrependCallback([isSelected] {
        if (AudioManager* audio = AudioManager::Instance.Get())
            (isSelected ? audio->pickNutSound : audio->placeNutSound).PlaySound();
    });
    // 0 and 360 degrees are the same pose, so a full turn needs Beyond360. The sign gives the
    // direction: 360 for a lift, -360 for a settle or an appearance.
    seq.Append(Tweens::LocalRotate(transform(), {e.x, isSelected ? 360.0f : -360.0f, e.z},
                                   nutAnimationSo->initPositionRotationDurationPerTurn,
                                   RotateMode::Beyond360)
                   .SetEase(Ease::Linear));
    return seq;
}

Sequence SingleNut::SelectDeselectNutSeq(Vector3 localPos, bool isSelected) {
    PlayHaptic();  // at the tap, not when the nut moves
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Move(transform(), localPos, nutAnimationSo->selectNutMoveDuration)
                   .SetEase(Ease::Linear));
    // Joined, so the nut turns while it moves and the longer part sets the length: a 0.2 s move
    // with three turns of 0.1 s lasts 0.3 s.
    seq.Join(
        RotateNutSeq(isSelected)
            .SetLoops(Turns(nutAnimationSo->initPositionRotationLoopCount), LoopType::Restart));
    Started(seq);
    return seq;
}

Sequence SingleNut::InitializePositionSeq(Vector3 localPos) {
    const float s = nutAnimationSo->initPositionScaleDurationPerNut;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Scale(transform(), {1, 1, 1}, s).SetEase(Ease::Linear));
    seq.Append(Tweens::Move(transform(), localPos, nutAnimationSo->initPositionDurationPerNut)
                   .SetEase(Ease::Linear));
    // With s = 0.3 the wait below is 0.2 s; at 0.1 s a turn and a count of 2, the two cycles take
    // 0.6 s.
    Sequence turn = RotateNutSeq(false);
    // The wait belongs to the turn, so every cycle waits before its sound and turn.
    turn.PrependInterval(s * 2.0f / 3.0f);
    turn.SetLoops(Turns(nutAnimationSo->initPositionRotationLoopCount), LoopType::Restart);
    seq.Join(turn);
    Started(seq);
    return seq;
}

Task SingleNut::InitializePositionAsync(Vector3 localPos) {
    Sequence seq = InitializePositionSeq(localPos);
    co_await seq;
}

Sequence SingleNut::TransferNutToOtherScrew(SingleScrew* fromScrew, SingleScrew* toScrew,
                                            bool isSelected) {
    StopPunch();
    // The parent changes first because the angles and the jump below are local, and must be
    // measured in toScrew's space.
    transform().SetParent(&toScrew->transform(), true);
    // Asked for before AddNut, so the answer is for a stack that doesn't hold this nut yet.
    Vector3 slot = toScrew->GetAvailableNutPosition();
    toScrew->AddNut(this);
    Vector3 d = toScrew->transform().Position() - fromScrew->transform().Position();
    // Faces the nut along the way to the target screw, in degrees: d = (1, 0, 0) gives 90, d = (0,
    // 0, 1) gives 0. It is read back into e, so the flip in the jump keeps this heading.
    transform().SetLocalEulerAngles({0, std::atan2(d.x, d.z) * 57.29578f, 0});
    Vector3 e = transform().LocalEulerAngles();
    const NutAnimationSo& a = *nutAnimationSo;
    Vector3 landing = toScrew->NutSpawnPoint()->LocalPosition();

    Sequence seq = Tweens::NewSequence();
    // A nut still resting is lifted at its old screw first. The lift aims at a world point, so the
    // new parent doesn't shift its target.
    if (!isSelected) seq.Append(SelectDeselectNutSeq(fromScrew->NutSpawnPoint()->Position(), true));
    Tween jump =
        Tweens::LocalJump(transform(), landing, a.transferJumpHeight, 1, a.transferJumpDuration);
    // The lifted nut flies evenly; the others keep the library's default curve.
    if (isSelected) jump.SetEase(Ease::Linear);
    seq.Append(jump);
    seq.Join(Tweens::Rotate(transform(), {360.0f, e.y, e.z}, a.transferJumpDuration,
                            RotateMode::Beyond360)
                 .SetEase(Ease::Linear));
    // The settle is built now, so its haptic plays now too; only its movement waits for the jump.
    // Its slot is a world position, unlike the local landing point.
    seq.Append(SelectDeselectNutSeq(slot, false));
    Started(seq);
    return seq;
}

void SingleNut::Started(Sequence motion) {
    // Ended motions are dropped here, or the list would grow with every movement of the nut.
    std::erase_if(_motions, [](const Sequence& m) { return !m.IsActive(); });
    _motions.push_back(motion);
}

bool SingleNut::IsMoving() const {
    // Ended motions stay listed until the next Started, so each is asked whether it is active; a
    // list that isn't empty proves nothing.
    return std::any_of(_motions.begin(), _motions.end(),
                       [](const Sequence& m) { return m.IsActive(); });
}

void SingleNut::PunchScale(std::function<void()> onEnd) {
    StopPunch();
    _punch = Tweens::PunchScale(transform(), {0.25f, 0.25f, 0.25f}, 0.5f, 1, 0.5f)
                 .OnComplete([this, onEnd] {
                     // Back to exact size before onEnd runs, so whatever it starts begins from a
                     // scale of 1.
                     transform().SetLocalScale({1, 1, 1});
                     if (onEnd) onEnd();
                 });
}
