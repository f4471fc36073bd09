#pragma once
// Tells the player when their progress can't be saved, and when it is saved again: a notice
// drawn over everything the game shows (the start and end screens and the fade cover too) for
// a few seconds, which presses go through to the game under it. One for the whole run: it
// survives scene loads, so the next level never cuts a notice short, and later copies remove
// themselves.
//
// Whatever saves reports to SavedFiles (Platform/Core/SavedFiles.h), which keeps each notice
// once; every frame, once the notice shown has gone, this takes the next one.
//
// Set up with the scene (inside a CreationScope, before Awake): canvasGroup, noticeTxt.

#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/SavedFiles.h"
#include "Platform/Tasks/Task.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"

class SaveNoticeController : public Component {
public:
    static inline Ref<SaveNoticeController> Instance;

    Ref<CanvasGroup> canvasGroup;
    Ref<Text> noticeTxt;

    // How long a notice stays fully shown: a problem long enough to read twice, the all-clear
    // a glance.
    static constexpr int ProblemHoldMs = 4000;
    static constexpr int WorksAgainHoldMs = 2000;
    static constexpr float FadeSeconds = 0.25f;

    // The words a notice is shown with.
    static std::string TextOf(const SavedFiles::Notice& notice);

    void Awake() override;
    void Update() override;
    // Whether a notice is on screen, fading in or out included.
    bool IsShowing() const { return _showing; }

private:
    Task Show(std::string text, int holdMs);
    bool _showing = false;
};
