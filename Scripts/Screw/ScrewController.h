#pragma once
// Owns the board of one level: builds the screws from the chosen record, counts completed
// screws and announces the win with its reward, keeps the move history and carries out
// the undo and the extra screw. Also the level tool's commands: lay out, clear, add a screw,
// capture the board.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/World.h"
#include "Platform/Events/Subscription.h"
#include "Platform/Tasks/Task.h"
#include "Scripts/Screw/NutTransferData.h"
#include "Scripts/Screw/ScrewControllerData.h"

class LevelDataSo;
class LevelEventSo;
class PowerUpEventSo;
class ScrewEventSo;
class SingleScrew;

class ScrewController : public Component {
public:
    using History = std::vector<std::shared_ptr<NutTransferData>>;

    static inline Ref<ScrewController> Instance;

    const Template* screwPrefab = nullptr;
    ScrewEventSo* screwEventSo = nullptr;
    LevelEventSo* levelEventSo = nullptr;
    PowerUpEventSo* powerUpEventSo = nullptr;
    std::vector<SingleScrew*> allScrewList;
    // The level of the tool's commands and of test mode.
    const LevelDataSo* levelDataSo = nullptr;
    bool _isTest = false;
    // The move history, oldest first.
    std::shared_ptr<History> nutTransferDataList = std::make_shared<History>();

    // How long the board takes to make room for the extra screw and grow it.
    float extraScrewSeconds = 0.45f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The newest move whose two screws are both still in play, taken off the history; or
    // nothing.
    std::shared_ptr<NutTransferData> CheckForRollback();
    // Puts back a move that CheckForRollback handed out but that was not undone after all,
    // as the newest record.
    void RestoreRollback(const std::shared_ptr<NutTransferData>& move);
    // A new board record of the screws as they stand: ids 0, 1, ... in list order.
    ScrewControllerData GetScrewControllerData();

    // Level tool commands.
    void GenerateLevel();
    void ClearLevel();
    void AddScrew();
    void InitScrewOnEditMode();

    // From the press of the move that leaves the board won (its last completion may still be
    // landing) to the end of the level: nothing may then fail the level or throw the win away.
    bool IsWon() const;
    // The same question of the board in play; false when there is none.
    static bool BoardIsWon();
    int EmptyScrewCount() const { return _emptyScrewCount; }
    // The extra screw of the power-up: asked for (it comes once every nut on the board is at
    // rest, so that no nut is flying to a screw that moves), or on the board. Once a level.
    bool HasExtraScrew() const { return _extraScrewOwed || _extraScrew; }
    SingleScrew* ExtraScrew() const { return _extraScrew.Get(); }
    // From the extra screw's asking until the board has made room for it and it has grown:
    // presses wait, and the board is judged again only then.
    bool IsRearranging() const;
    // A number that changes whenever screws are made, removed or laid out again (never the
    // same for two layouts, whichever board made them), so that what depends on where the
    // screws stand is worked out again only then.
    uint64_t LayoutRevision() const { return _layoutRevision; }

private:
    void LevelEventSo_OnLevelDataSelected(const LevelDataSo* selectedLevelData);
    void ScrewEventSo_OnScrewCompleted(SingleScrew* completedScrew);
    void ScrewEventSo_OnNutsTransferred(const std::shared_ptr<NutTransferData>& arg0);
    void RollbackMove(const std::shared_ptr<NutTransferData>& data);
    void PowerUpEventSo_OnAddScrewPowerUp();
    // The board as it stands can take the extra screw: nothing locked, no nut in flight.
    bool IsAtRest() const;
    void PlaceExtraScrew();
    Task RollbackMoveTask(std::shared_ptr<NutTransferData> data);
    // Whether the board still holds the move as it was recorded.
    static bool IsStillOnBoard(const NutTransferData& move, const SingleScrew& from,
                               const SingleScrew& to);
    void GenerateScrewsWithData(const LevelDataSo* selectedLevelData, bool withAnim);
    void LaidOut() { _layoutRevision = ++s_layouts; }

    std::vector<SingleScrew*> _completedScrewList;
    int _emptyScrewCount = 0;
    std::shared_ptr<History> _transferDataCopy;
    size_t _completedAtHandOut = 0;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
    uint64_t _layoutRevision = 0;
    bool _extraScrewOwed = false;
    Ref<SingleScrew> _extraScrew;
    int64_t _rearrangedAtNs = -1;  // game time the extra screw's arrival ends
    static inline uint64_t s_layouts = 0;
};
