#pragma once
// The undo and restart power-ups.

#include <memory>
#include <string>

#include "Platform/Events/Event.h"

class NutTransferData;
std::string TracePayloadJson(const std::shared_ptr<NutTransferData>& nutTransferData);

class PowerUpEventSo {
public:
    Event<PowerUpEventSo, const std::shared_ptr<NutTransferData>&> OnRollbackPowerUp{"PowerUpEventSo",
                                                                                    "OnRollbackPowerUp"};
    Event<PowerUpEventSo> OnRestartLevelPowerUp{"PowerUpEventSo", "OnRestartLevelPowerUp"};
    Event<PowerUpEventSo> OnCantRollback{"PowerUpEventSo", "OnCantRollback"};

    void InvokeRollbackPowerUp(const std::shared_ptr<NutTransferData>& nutTransferData) {
        OnRollbackPowerUp.Raise(nutTransferData);
    }
    void InvokeRestartLevelPowerUp() { OnRestartLevelPowerUp.Raise(); }
    void InvokeCantRollback() { OnCantRollback.Raise(); }
};
