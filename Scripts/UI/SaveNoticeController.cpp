/*
 * Asks SavedFiles for a waiting notice and shows it as a line that fades in, holds and fades out.
 * The first instance outlives scene changes and later copies destroy themselves. _showing stays
 * set until the fade-out has ended, so notices are taken one at a time and the next waits its
 * turn.
 */
#include "Scripts/UI/SaveNoticeController.h"

#include "Platform/Core/World.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/UITweens.h"

std::string SaveNoticeController::TextOf(const SavedFiles::Notice& notice) {
    switch (notice.kind) {
        case SavedFiles::Notice::Kind::Failed:
            return "Progress can't be saved: " + notice.reason;
        case SavedFiles::Notice::Kind::WorksAgain:
            return "Progress is saved again";
        // Leaves the switch for the final return, which gives every path a text.
        case SavedFiles::Notice::Kind::NotKept:
            break;
    }
    return "Progress won't be kept: " + notice.reason;
}

void SaveNoticeController::Awake() {
    if (Instance) {
        World::Destroy(gameObject());
        return;
    }
    Instance = this;
    World::DontDestroyOnLoad(gameObject());
}

void SaveNoticeController::Update() {
    // A copy that removes itself leaves the notices to the one that stays.
    if (_showing || Instance.Get() != this) return;
    if (std::optional<SavedFiles::Notice> notice = SavedFiles::TakeNotice())
        Tasks::Start(*this,
                     Show(TextOf(*notice), notice->kind == SavedFiles::Notice::Kind::WorksAgain
                                               ? WorksAgainHoldMs
                                               : ProblemHoldMs));
}

Task SaveNoticeController::Show(std::string text, int holdMs) {
    CanvasGroup* group = canvasGroup.Get();
    if (!group) co_return;
    _showing = true;
    group->alpha = 0;
    if (Text* t = noticeTxt.Get()) t->text = std::move(text);
    Tweens::KillTweensOf(*group);
    Tweens::Fade(*group, 1.0f, FadeSeconds).SetEase(Ease::Linear);
    // The wait includes the fade-in, so the hold counts from full opacity: a FadeSeconds of 0.25
    // would add 250 ms.
    co_await WaitMs(holdMs + static_cast<int>(FadeSeconds * 1000));
    // Looked up again because the group may have been destroyed during the wait.
    if (CanvasGroup* g = canvasGroup.Get())
        Tweens::Fade(*g, 0.0f, FadeSeconds).SetEase(Ease::Linear);
    co_await WaitMs(static_cast<int>(FadeSeconds * 1000));
    _showing = false;
}
