#pragma once
// One screw: an ordered stack of nuts with a capacity, and every rule that changes it.
//
// The stack changes at once within each call (select, deselect, move, undo); only the nut
// motions, the landing punch and the completion check follow on later frames. The
// completion check runs when the last moved nut's landing punch has ended.

#include <memory>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/World.h"
#include "Platform/Input/BoxCollider.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/ParticleSystem.h"
#include "Platform/Tasks/Task.h"
#include "Platform/Tween/Tween.h"
#include "Scripts/Screw/NutTransferData.h"
#include "Scripts/Screw/SingleScrewData.h"

class NutAnimationSo;
class ScrewEventSo;
class SingleNut;

class SingleScrew : public Component {
public:
    const Template* nutPrefab = nullptr;
    SingleScrewData singleScrewData;
    // Where the bottom nut sits (slot 0).
    Transform* nutStartPoint = nullptr;
    // Above the screw: where new nuts appear, lifted nuts hover and jumping nuts land.
    Transform* nutSpawnPoint = nullptr;
    // Height between two stacked nuts, along the world up axis.
    float nutOffset = 0.3f;
    const NutAnimationSo* nutAnimationSo = nullptr;
    ScrewEventSo* screwEventSo = nullptr;
    Ref<ParticleSystem> screwCompletedParticle;
    // Colour used by the level tool's AddNut.
    int nutLevel = 0;
    // The base, and how it looks while a hint points at this screw: the base, the rod and a
    // ring round the foot (shown only then) in markedMaterial, plain to see whatever the
    // screw holds.
    Ref<MeshRenderer> baseRenderer;
    const Material* markedMaterial = nullptr;
    GameObject* markedRing = nullptr;
    // A finished screw turns its rod to this and puts on its cap (hidden until then), so it
    // stays plain to see after the burst of particles is over.
    Ref<MeshRenderer> rodRenderer;
    GameObject* completedCap = nullptr;
    const Material* completedMaterial = nullptr;
    // Flashed for a moment when the screw refuses the lifted nut; it changes nothing else.
    GameObject* refusedMark = nullptr;
    const Material* refusedMaterial = nullptr;
    static constexpr int64_t RefusedFlashNs = 480'000'000;
    static constexpr int64_t RefusedBlinkNs = 120'000'000;
    // What a press picks the screw by, on the screw's own object, fitted to what is drawn: the
    // stack from below the base to the top of its nuts at rest (never lower than the bottom
    // slot, so an empty screw stays easy to hit), and the lifted nut while one hovers. The rod
    // above the stack has a shape of its own that never changes. Their widths and the lifted
    // box are the template's; the stack box's height follows the stack.
    Ref<BoxCollider> stackPickShape;
    Ref<BoxCollider> liftedPickShape;
    float nutHalfHeight = 0.145f;
    float pickBottom = -0.06f;   // below the base
    float pickAboveNut = 0.02f;  // above the top nut

    // --- state ---
    SingleNut* SelectedNut() const { return _selectedNut.Get(); }
    bool IsLocked() const { return _isLocked; }
    bool IsCompleted() const { return _isCompletedPublic; }
    // Full of one colour with the landing that completes it still to end: counts as done for
    // whether the board is won.
    bool IsCompletionDue() const;
    // Starts the refusal flash (again, if it is already on).
    void ShowRefused();
    bool IsShowingRefused() const { return _refusedSinceNs >= 0; }
    void Update() override;
    int Id() const { return _id; }
    Transform* NutSpawnPoint() const { return nutSpawnPoint; }
    const std::vector<SingleNut*>& Nuts() const { return _allNutsList; }
    int MaxCapacity() const { return _maxCapacity; }

    // --- rules ---
    void Initialize(const SingleScrewData& singleScrewData1, bool withAnim, bool isTest);
    // Lifts the top nut; false (and nothing changes) on an empty or locked screw.
    bool SelectScrew();
    // Settles the lifted nut back into its slot.
    void DeselectScrew();
    // Whether nut may go onto this screw.
    bool CheckForTransfer(const SingleNut* nut) const;
    // The move, on the target: takes as much of fromScrew's top run as fits. Finished when it
    // returns.
    Task TransferNut(SingleScrew* fromScrew);
    // The undo of a move, on the screw the nuts left. Finished when it returns.
    Task TransferNutWithData(const std::shared_ptr<NutTransferData>& data);
    // Appends a nut to the top of the stack.
    void AddNut(SingleNut* nut);
    // World position of the next free slot.
    Vector3 GetAvailableNutPosition() const;
    // Rebuilds the stack from the active nut objects under the screw, in hierarchy order.
    void GetNuts();
    // A new record of the screw as it stands (id 0; the controller sets it).
    SingleScrewData GetSingleScrewData();
    // Level tool: a nut of colour nutLevel on top.
    void AddNut();
    // Moves the screw, with everything on it, to another spot of the board over `seconds`.
    // Only while its nuts are at rest: their motions aim at points of the world.
    void SlideTo(Vector3 localPosition, float seconds);
    // Grows the screw out of the board where it stands, over `seconds`.
    void Rise(float seconds);
    // Where the screw stands once a slide under way has ended; where it stands otherwise.
    Vector3 HomePosition() const;
    // Whether a nut on it is on its way somewhere (the lift, a jump, the settle).
    bool HasNutMoving() const;
    // Shows (or stops showing) that a hint points here.
    void SetMarked(bool marked);
    bool IsMarked() const { return _markedOver != nullptr; }

private:
    const Material* _markedOver = nullptr;    // the base's own material while marked
    const Material* _rodUnderMark = nullptr;  // the rod's own material while marked
    bool IsSelectable() const;
    bool IsAvailable() const { return static_cast<int>(_allNutsList.size()) < _maxCapacity; }
    SingleNut* GetLastNut() const { return _allNutsList.empty() ? nullptr : _allNutsList.back(); }
    int GetAvailableCapacity() const {
        return _maxCapacity - static_cast<int>(_allNutsList.size());
    }
    std::shared_ptr<NutTransferData::NutList> AllTransferableNuts(int maxCount);
    void RemoveNut(SingleNut* nut);
    bool IsFullOfOneColour() const;
    bool CheckForComplete();
    void PunchScaleAndCheckForComplete(std::shared_ptr<NutTransferData::NutList> list);
    Vector3 SlotPosition(int n) const;
    Vector3 GetLastNutPosition() const {
        return SlotPosition(static_cast<int>(_allNutsList.size()) - 1);
    }
    Task GenerateNuts(bool withAnim);

    Ref<SingleNut> _selectedNut;
    bool _isLocked = false;
    bool _isCompletedPublic = false;
    int _id = 0;
    std::vector<SingleNut*> _allNutsList;
    int _maxCapacity = 4;
    bool _isCompleted = false;
    // A move or an undo has landed nuts here whose completion check has not run yet.
    bool _checkDue = false;
    int64_t _refusedSinceNs = -1;
    Tween _slide;
    Vector3 _slideTarget{0, 0, 0};
    const Material* _rodOwn = nullptr;  // the rod's material under the flash
    void SetRodMaterial(const Material* material);
    // Fits the pick shapes to the stack and the lifted nut as they are now.
    void FitPickShapes();
    bool IsNutLifted() const;
};

std::string TracePayloadJson(SingleScrew* screw);
