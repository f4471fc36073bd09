#pragma once
// Tells the player when the board can no longer be won. After every move or undo the board
// is handed to the level solver, which runs a slice of states each frame (no frame waits on
// a whole search, and no thread is needed); when it has seen every reachable state without
// a win, ScrewEventSo raises OnNoMovesLeft. A search that reaches its limit says nothing:
// only a proof is announced. The same answer, a win when there is one, serves the hint. An
// extra screw makes the board new: the verdict is withdrawn at once and the board judged
// again once the screw stands.

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Levels/LevelSolver.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"

class LevelEventSo;
class NutTransferData;
class PowerUpEventSo;
class ScrewController;
class ScrewEventSo;

class NoWayOutChecker : public Component {
public:
    static inline Ref<NoWayOutChecker> Instance;

    ScrewEventSo* screwEventSo = nullptr;
    PowerUpEventSo* powerUpEventSo = nullptr;
    LevelEventSo* levelEventSo = nullptr;
    // States the solver expands per frame: about a millisecond on a phone-class core.
    int expansionsPerFrame = 1500;
    // States a proof may take; past it the board is left unjudged.
    uint64_t maxStates = 400'000;

    NoWayOutChecker();
    ~NoWayOutChecker() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The board as the rules see it now. A screw that a move or an undo filled with one
    // colour counts as completed at once, though the game marks it so only when the nuts
    // have landed.
    static LevelBoard ReadBoard(const ScrewController& controller,
                                const std::set<const void*>& landedOn);

    // Whether a search is running, and whether the notice was given for the board as it is.
    bool Checking() const { return _search != nullptr; }
    bool Announced() const { return _announced; }
    // The solver's answer for the board as it stands (moves by board index), or null while
    // it is being worked out or before the level has started.
    const SolveResult* Answer() const { return _dirty || !_answer ? nullptr : &*_answer; }
    // Neither searching nor about to: no answer is coming until the board changes.
    bool Idle() const { return !_dirty && !_search; }

private:
    void ScrewEventSo_OnNutsTransferred(const std::shared_ptr<NutTransferData>& move);
    void PowerUpEventSo_OnRollbackPowerUp(const std::shared_ptr<NutTransferData>& move);
    void PowerUpEventSo_OnAddScrewPowerUp();
    void LevelEventSo_OnLevelStarted();
    void LevelEventSo_OnLevelEnded();
    void LevelEventSo_OnLevelCompleted(int reward);

    std::unique_ptr<LevelSearch> _search;
    std::optional<SolveResult> _answer;
    std::set<const void*> _landedOn;
    bool _dirty = false;
    bool _announced = false;
    bool _over = false;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
