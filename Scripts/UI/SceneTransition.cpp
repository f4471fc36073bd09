/*
 * Fades the cover in and out and carries one fact between scenes: transitionStarted in the shared
 * SceneTransitionData. Fading in sets it, Awake reads it to decide whether to start covered and
 * fade out, and the fade out clears it as it begins. Scale and alpha change together, since
 * IsShown judges by the scale alone.
 */
#include "Scripts/UI/SceneTransition.h"

#include "Platform/Core/SharedAssets.h"
#include "Platform/Core/World.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/UITweens.h"
#include "Scripts/Data/SceneTransitionData.h"
#include "Scripts/Data/TapToStartData.h"

void SceneTransition::Awake() {
    if (!Instance)
        Instance = this;
    else
        World::Destroy(gameObject());  // the steps below still run on it
    // With nothing to fade out from, the cover stays as the scene placed it.
    if (SharedAssets::Get<TapToStartData>().IsFirstTime ||
        !SharedAssets::Get<SceneTransitionData>().transitionStarted)
        return;
    OpenScreen();
    Tasks::Start(*this, CloseScreenWithAnimAsync());
}

void SceneTransition::OnApplicationQuit() {
    SharedAssets::Get<SceneTransitionData>().transitionStarted = false;
}

void SceneTransition::ResetTransition() {
    transform().SetLocalScale({0, 0, 0});
    if (CanvasGroup* g = canvasGroup.Get()) g->alpha = 0;
}

void SceneTransition::OpenScreen() {
    ResetTransition();
    transform().SetLocalScale({1, 1, 1});
    if (CanvasGroup* g = canvasGroup.Get()) g->alpha = 1;
}

Task SceneTransition::OpenScreenWithAnimAsync() {
    // Puts alpha at 0, so that the fade runs its full range. The scale goes to 1 before it, so
    // IsShown is true from the start, while the cover is still clear.
    ResetTransition();
    transform().SetLocalScale({1, 1, 1});
    SharedAssets::Get<SceneTransitionData>().transitionStarted = true;
    CanvasGroup* g = canvasGroup.Get();
    if (!g) co_return;
    co_await Tweens::Fade(*g, 1.0f, 0.3f).SetEase(Ease::Linear);
}

Task SceneTransition::CloseScreenWithAnimAsync() {
    CanvasGroup* g = canvasGroup.Get();
    if (g) g->alpha = 1;
    transform().SetLocalScale({1, 1, 1});
    SharedAssets::Get<SceneTransitionData>().transitionStarted = false;
    if (!g) co_return;
    // The scale drops to zero only once the fade completes, so the cover counts as shown for the
    // whole 0.75 s.
    co_await Tweens::Fade(*g, 0.0f, 0.75f).SetEase(Ease::Linear).OnComplete([this] {
        ResetTransition();
    });
}
