#include "Scripts/UI/TapToStartScreenController.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/UIInput.h"
#include "Platform/UI/UITweens.h"
#include "Scripts/Data/DailyPuzzleData.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/TapToStartData.h"
#include "Scripts/Data/UIEventSo.h"

void TapToStartScreenController::Start() {
    Tasks::Start(*this, OpenAfterOneFrame());
}

Task TapToStartScreenController::OpenAfterOneFrame() {
    co_await WaitFrames(1);
    // Back from the puzzle of the day the screen opens again, as at the start of a run (its
    // calendar opened itself a frame ago, on the same flag).
    // Home from a level's pause, likewise.
    bool& backToCalendar = SharedAssets::Get<DailyPuzzleData>().backToCalendar;
    TapToStartData& start = SharedAssets::Get<TapToStartData>();
    if (start.IsFirstTime || backToCalendar || start.backHome) {
        OpenScreen();
        start.IsFirstTime = false;
        start.backHome = false;
        backToCalendar = false;
    } else {
        AnnounceStart();
        gameObject()->SetActive(false);
    }
}

void TapToStartScreenController::Update() {
    // A press on a button (the gear, the daily puzzle's) or on a page over the screen (the
    // shop, the calendar) is theirs, not a wish to start.
    if (Input::GetMouseButtonDown(0) && !UIInput::PressTakenByInterface()) CloseScreen();
}

void TapToStartScreenController::OnApplicationQuit() {
    SharedAssets::Get<TapToStartData>().IsFirstTime = true;
}

void TapToStartScreenController::OpenScreen() {
    transform().SetLocalScale({1, 1, 1});
    if (tapToStartTxtRectTransform)
        tapToStartBounceSeq = TapToStartBounceSeq(*tapToStartTxtRectTransform);
}

Sequence TapToStartScreenController::TapToStartBounceSeq(Transform& rt) {
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Scale(rt, {bounceScale, bounceScale, bounceScale}, bounceDuration)
                   .SetEase(Ease::Linear));
    seq.SetLoops(Sequence::Endless, LoopType::Yoyo);
    return seq;
}

void TapToStartScreenController::CloseScreen() {
    // One closing fade per screen: more presses while it fades change nothing.
    if (_closing) return;
    _closing = true;
    CanvasGroup* g = canvasGroup.Get();
    auto finish = [this] {
        tapToStartBounceSeq.Kill(false);
        if (!_tapAnnounced) {
            _tapAnnounced = true;
            uiEventSo->InvokeTapToStartClicked();
        }
        AnnounceStart();
        gameObject()->SetActive(false);
    };
    if (!g) {
        finish();
        return;
    }
    Tweens::Fade(*g, 0.0f, 0.3f).SetEase(Ease::Linear).OnComplete(finish);
}

// The level starts once per scene, whichever of the press and the later-level routine
// comes first.
void TapToStartScreenController::AnnounceStart() {
    if (_startAnnounced) return;
    _startAnnounced = true;
    levelEventSo->InvokeOnLevelStarted();
}
