#pragma once
// One nut: its colour and every movement the board shows (appear, lift, settle, jump to
// another screw). Motions are started and forgotten; only the appear motion is awaited,
// and only the landing punch is ever stopped.

#include <functional>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Tasks/Task.h"
#include "Platform/Tween/Tweens.h"

class NutAnimationSo;
class NutMaterialSo;
class SingleScrew;

class SingleNut : public Component {
public:
    const NutMaterialSo* nutMaterialSo = nullptr;
    const NutAnimationSo* nutAnimationSo = nullptr;
    Ref<MeshRenderer> nutMeshRenderer;
    // The colour as edited in the level tool.
    int nutLevel = 0;

    int Level() const { return _level; }

    // Takes a colour: level, editing level and material.
    void Initialize(int level);
    // The appear motion towards a world position (a slot); ends when it has played or been
    // stopped.
    Task InitializePositionAsync(Vector3 localPos);
    // The lift (true) or settle (false) towards a world position. The haptic plays now.
    Sequence SelectDeselectNutSeq(Vector3 localPos, bool isSelected);
    // Moves the nut onto toScrew's stack at once and builds its motion there; the caller
    // sets its start delay and completion.
    Sequence TransferNutToOtherScrew(SingleScrew* fromScrew, SingleScrew* toScrew, bool isSelected);

    // The landing punch; a punch still running is stopped first without completing.
    void PunchScale(std::function<void()> onEnd);
    // Stops the landing punch, if one runs, without completing it.
    void StopPunch() { _punch.Kill(false); }
    // Whether the nut is on its way somewhere (appearing, lifting, settling, jumping): its
    // motion aims at world points, so the screw under it must not move meanwhile.
    bool IsMoving() const;

    // Level tool: takes the colour from nutLevel.
    void InitializeNut();

private:
    void SetNutMaterial();
    Sequence InitializePositionSeq(Vector3 localPos);
    Sequence RotateNutSeq(bool isSelected);

    int _level = 0;
    Tween _punch;
    // The motions started on it that may still run (a lift can start under a jump).
    std::vector<Sequence> _motions;
    void Started(Sequence motion);
};
