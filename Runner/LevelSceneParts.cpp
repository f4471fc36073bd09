/*
 * Collects the live components a run reads and presses, and looks up buttons, screws and opacities
 * among them. The table's macros expand into two constant arrays whose entries pair a type test
 * with a way to the class's Instance. Find fills the handles from those Instances first and then
 * from a walk over the live objects, and ButtonOf later uses the same index to get from a stored
 * owner to its button. Screw and DrawnAlpha need no found set: they read the scene as it is at the
 * call.
 */
#include "Runner/LevelSceneParts.h"

#include "Platform/Core/World.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Scripts/Managers/ClickManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/PowerUps/AddScrewPowerUp.h"
#include "Scripts/PowerUps/HintPowerUp.h"
#include "Scripts/PowerUps/PowerUpController.h"
#include "Scripts/PowerUps/RestartLevelPowerUp.h"
#include "Scripts/PowerUps/RollbackPowerUp.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "Scripts/UI/DailyCalendarController.h"
#include "Scripts/UI/DailyPuzzleController.h"
#include "Scripts/UI/LevelCompletedScreen.h"
#include "Scripts/UI/LevelFailScreenController.h"
#include "Scripts/UI/LevelTipController.h"
#include "Scripts/UI/MoneyCounterController.h"
#include "Scripts/UI/PauseController.h"
#include "Scripts/UI/RewardSystem/RewardSystemController.h"
#include "Scripts/UI/SceneTransition.h"
#include "Scripts/UI/SettingsController.h"
#include "Scripts/UI/TapToStartScreenController.h"
#include "Scripts/UI/ThemeShopController.h"
#include "Scripts/UI/Timer/GameTimerController.h"
#include "Scripts/UI/Timer/TimerPopUp.h"
#include "Scripts/UI/ToastMessageController.h"
#include "Scripts/UI/TutorialHandController.h"

namespace {
// Takes c into slot if it is a T and the slot is still empty (the first one found wins).
template <class T>
bool Take(Component* c, Ref<T>& slot) {
    // A full slot answers false, so the chain in Find goes on to the later slots instead of
    // stopping here.
    if (slot) return false;
    if (T* t = dynamic_cast<T*>(c)) {
        slot = t;
        return true;
    }
    return false;
}

// How the table's lines find their parts: which component a panel or a button's owner is.
struct PartKind {
    bool (*is)(const Component&);
    Component* (*instance)();  // the class's live Instance, or nullptr
};

// The lambdas capture nothing, so they convert to plain function pointers and the tables can be
// constexpr.
template <class T>
constexpr PartKind KindOf() {
    return {[](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
            []() -> Component* {
                // Decided at compile time, so a class without an Instance still compiles here and
                // is left to the walk in Find.
                if constexpr (requires { T::Instance.Get(); })
                    return T::Instance.Get();
                else
                    return nullptr;
            }};
}

constexpr PartKind PanelKinds[] = {
#define TL_RUNNER_PANEL_KIND(component, what) KindOf<component>(),
    TL_RUNNER_PANELS(TL_RUNNER_PANEL_KIND)
#undef TL_RUNNER_PANEL_KIND
};

struct ButtonPart {
    PartKind owner;
    // Called with a component that owner of the same entry picked, which is why the entries can
    // use static_cast without a check.
    Button* (*button)(Component& owner);
};

// The position of an entry is the RunnerButton value that ButtonOf casts to an index, so the order
// must follow the enumeration: the table's buttons, then the themes.
constexpr ButtonPart ButtonParts[] = {
#define TL_RUNNER_BUTTON_PART(id, component, field, what) \
    {KindOf<component>(),                                 \
     [](Component& owner) { return static_cast<component&>(owner).field.Get(); }},
    TL_RUNNER_BUTTONS(TL_RUNNER_BUTTON_PART)
#undef TL_RUNNER_BUTTON_PART
#define TL_RUNNER_THEME_BUTTON_PART(id, kind, key, name, about, price, look)      \
    {KindOf<ThemeShopController>(), [](Component& owner) {                        \
         return static_cast<ThemeShopController&>(owner).ItemButton(ThemeId::id); \
     }},
        TL_THEMES(TL_RUNNER_THEME_BUTTON_PART)
#undef TL_RUNNER_THEME_BUTTON_PART
};
// The handle arrays in LevelSceneParts have these sizes and share their indices with the tables,
// so unequal counts would let Find or ButtonOf read past an end.
static_assert(std::size(PanelKinds) == RunnerTable::PanelCount);
static_assert(std::size(ButtonParts) == RunnerTable::ButtonCount);

}  // namespace

LevelSceneParts LevelSceneParts::Find() {
    LevelSceneParts p;
    // Comes from the Instance alone; the walk below has no line for it.
    p.screwController = ScrewController::Instance.Get();
    // Instances go in before the walk, which fills empty handles only, so another object of the
    // same class can't displace the live instance.
    for (size_t i = 0; i < RunnerTable::PanelCount; ++i) p.panels[i] = PanelKinds[i].instance();
    for (size_t i = 0; i < RunnerTable::ButtonCount; ++i)
        p.buttonOwners[i] = ButtonParts[i].owner.instance();
    for (GameObject* obj : World::AllObjects()) {
        for (const auto& owned : obj->Components()) {
            Component* c = owned.get();
            if (c->IsDestroyed()) continue;
            // The chain stops at the first slot that takes c, so a component fills at most one of
            // these handles.
            Take(c, p.levelManager) || Take(c, p.clickManager) || Take(c, p.timer) ||
                Take(c, p.timerPopUp) || Take(c, p.levelCompletedScreen) || Take(c, p.tapToStart) ||
                Take(c, p.toast) || Take(c, p.moneyCounter) || Take(c, p.rewardSystem) ||
                Take(c, p.tutorialHand) || Take(c, p.levelTip) || Take(c, p.themeShop);
            for (size_t i = 0; i < RunnerTable::PanelCount; ++i)
                if (!p.panels[i] && PanelKinds[i].is(*c)) p.panels[i] = c;
            // No break, since one component may own several buttons: the ThemeShopController fills
            // themeShop above and the entry of each theme here.
            for (size_t i = 0; i < RunnerTable::ButtonCount; ++i)
                if (!p.buttonOwners[i] && ButtonParts[i].owner.is(*c)) p.buttonOwners[i] = c;
        }
    }
    return p;
}

Button* LevelSceneParts::ButtonOf(RunnerButton button) const {
    const auto i = static_cast<size_t>(button);
    Component* owner = buttonOwners[i].Get();
    return owner ? ButtonParts[i].button(*owner) : nullptr;
}

SingleScrew* LevelSceneParts::Screw(int id) {
    ScrewController* controller = ScrewController::Instance.Get();
    if (!controller) return nullptr;
    for (SingleScrew* s : controller->allScrewList)
        if (s && !s->IsDestroyed() && s->Id() == id) return s;
    return nullptr;
}

float LevelSceneParts::DrawnAlpha(const GameObject& obj) {
    float alpha = 1.0f;
    // Starts at the object itself: a group at 0.5 on it under a parent's group at 0.8 gives 0.4,
    // and no groups at all give 1.
    for (const Transform* t = &obj.transform; t; t = t->Parent())
        if (const auto* group = t->gameObject()->GetComponent<CanvasGroup>()) alpha *= group->alpha;
    return alpha;
}
