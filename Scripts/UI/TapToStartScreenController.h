#pragma once
// The start screen. On the first level of a run, and on the way back from the puzzle of the
// day, it shows a bouncing "tap to start" and waits for a press; on later levels it steps
// aside at once. Either way it is what announces the level start, once per level scene.

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Tasks/Task.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/CanvasGroup.h"

class LevelEventSo;
class UIEventSo;

class TapToStartScreenController : public Component {
public:
    UIEventSo* uiEventSo = nullptr;
    LevelEventSo* levelEventSo = nullptr;
    Ref<CanvasGroup> canvasGroup;
    Transform* tapToStartTxtRectTransform = nullptr;
    float bounceScale = 1.15f;
    float bounceDuration = 0.5f;
    Sequence tapToStartBounceSeq;

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    Task OpenAfterOneFrame();
    void OpenScreen();
    void CloseScreen();
    Sequence TapToStartBounceSeq(Transform& rt);
    void AnnounceStart();

    bool _closing = false;
    bool _tapAnnounced = false;
    bool _startAnnounced = false;
};
