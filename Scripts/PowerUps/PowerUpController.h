#pragma once
// The power-up panel: fades in when a level starts, out (and then shrinks to nothing, so
// its buttons can't be hit) when the level is failed.

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/CanvasGroup.h"

class LevelEventSo;

class PowerUpController : public Component {
public:
    LevelEventSo* levelEventSo = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LevelEventSo_OnLevelStarted();
    void LevelEventSo_OnLevelFailed();
    void OpenPowerUpPanel();
    void ClosePowerUpPanel();

    Ref<CanvasGroup> _canvasGroup;
    bool _subscribed = false;
};
