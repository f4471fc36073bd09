#pragma once
// The undo, restart, hint and extra-screw power-ups.

#include <memory>
#include <string>

#include "Platform/Events/Event.h"

// Declared only, which is enough for the shared_ptr references below; code that looks inside a
// transfer needs the full type.
class NutTransferData;
std::string TracePayloadJson(const std::shared_ptr<NutTransferData>& nutTransferData);

// Both are screw ids, not positions in a list; the two can differ, as the level validator only
// warns about it.
struct HintMove {
    int from = 0;
    int to = 0;
};
std::string TracePayloadJson(HintMove move);

class PowerUpEventSo {
public:
    Event<PowerUpEventSo, const std::shared_ptr<NutTransferData>&> OnRollbackPowerUp{
        "PowerUpEventSo", "OnRollbackPowerUp"};
    Event<PowerUpEventSo> OnRestartLevelPowerUp{"PowerUpEventSo", "OnRestartLevelPowerUp"};
    Event<PowerUpEventSo> OnCantRollback{"PowerUpEventSo", "OnCantRollback"};
    // A move of a win from the board as it stands, by screw ids.
    Event<PowerUpEventSo, HintMove> OnHintPowerUp{"PowerUpEventSo", "OnHintPowerUp"};
    // One more empty screw for the board in play.
    Event<PowerUpEventSo> OnAddScrewPowerUp{"PowerUpEventSo", "OnAddScrewPowerUp"};

    void InvokeRollbackPowerUp(const std::shared_ptr<NutTransferData>& nutTransferData) {
        OnRollbackPowerUp.Raise(nutTransferData);
    }
    void InvokeRestartLevelPowerUp() { OnRestartLevelPowerUp.Raise(); }
    void InvokeCantRollback() { OnCantRollback.Raise(); }
    void InvokeHintPowerUp(HintMove move) { OnHintPowerUp.Raise(move); }
    void InvokeAddScrewPowerUp() { OnAddScrewPowerUp.Raise(); }
};
