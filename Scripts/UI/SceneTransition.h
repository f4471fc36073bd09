#pragma once
// The cover that hides a scene change. The leaving level fades it in; a level scene reached
// through that fade starts opaque and fades it out. Hidden means scale zero and alpha 0.

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Tasks/Task.h"
#include "Platform/UI/CanvasGroup.h"

class SceneTransition : public Component {
public:
    static inline Ref<SceneTransition> Instance;

    Ref<CanvasGroup> canvasGroup;

    void Awake() override;
    void OnApplicationQuit() override;

    // Fades the cover in over 0.3 s; ends when the fade has.
    Task OpenScreenWithAnimAsync();
    // Fades the cover out over 0.75 s and hides it; ends when the fade has.
    Task CloseScreenWithAnimAsync();
    // Shows the cover fully opaque at once.
    void OpenScreen();
    // Hides the cover.
    void ResetTransition();
    // Whether the cover is up (fading or opaque): it takes every press while it is.
    bool IsShown() const { return transform().LocalScale().x != 0.0f; }
    // Whether the live cover is up.
    static bool Covering() {
        const SceneTransition* cover = Instance.Get();
        return cover && cover->IsShown();
    }
};
