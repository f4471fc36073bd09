/*
 * Builds one JSON object from the scene's parts and the static managers, as they stand at the
 * moment of the call. Take fills it section by section, and ordered_json keeps insertion order, so
 * moving an assignment moves its key in the output. The helpers above Take turn a component that
 * may be absent into its state or a JSON null, which keeps the top-level keys the same whether or
 * not the parts are there. No state is held between calls.
 */
#include "Runner/RunnerSnapshot.h"

#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/GamePause.h"
#include "Platform/Core/Today.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Runner/LevelSceneParts.h"
#include "Scripts/Data/Level System/LevelDataSo.h"
#include "Scripts/Managers/ClickManager.h"
#include "Scripts/Managers/DailyPuzzleManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/PlayerPrefsManager.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "Scripts/Shop/ThemeShop.h"
#include "Scripts/UI/LevelCompletedScreen.h"
#include "Scripts/UI/LevelTipController.h"
#include "Scripts/UI/MoneyCounterController.h"
#include "Scripts/UI/RewardSystem/RewardSystemController.h"
#include "Scripts/UI/ThemeShopController.h"
#include "Scripts/UI/Timer/GameTimerController.h"
#include "Scripts/UI/ToastMessageController.h"
#include "Scripts/UI/TutorialHandController.h"

namespace {
using json = nlohmann::ordered_json;

// The axes are compared exactly: (1, 1, 1) gives 1.0, (1, 0.5, 1) gives [1.0, 0.5, 1.0], and a
// tiny rounding difference is enough to give the array. A parent's scale is not included.
json Scale(const Transform& t) {
    const Vector3 s = t.LocalScale();
    if (s.x == s.y && s.y == s.z) return s.x;
    return json::array({s.x, s.y, s.z});
}

// Null means the component is absent; a panel that is there but switched off gives an object with
// active false.
json Panel(const Component* panel) {
    if (!panel) return nullptr;
    const GameObject& obj = *panel->gameObject();
    json p;
    p["active"] = obj.ActiveInHierarchy();
    p["scale"] = Scale(obj.transform);
    // The key is left out when the panel's own object has no CanvasGroup, so a reader must allow
    // for its absence.
    if (const auto* group = obj.GetComponent<CanvasGroup>()) p["alpha"] = group->alpha;
    return p;
}

json ButtonState(const Button* button) {
    if (!button) return nullptr;
    const GameObject& obj = *button->gameObject();
    json b;
    b["active"] = obj.ActiveInHierarchy();
    b["scale"] = Scale(obj.transform);
    b["alpha"] = LevelSceneParts::DrawnAlpha(obj);
    // The component's two flags are written apart from active, which belongs to its object, so a
    // reader can tell which of the three is off.
    b["interactable"] = button->interactable;
    b["enabled"] = button->enabled();
    return b;
}

json TextOf(const Ref<Text>& text) {
    if (const Text* t = text.Get()) return t->text;
    return nullptr;
}
}  // namespace

json RunnerSnapshot::Take(const LevelSceneParts& parts) {
    json s;
    const LevelDataSo* level = parts.levelManager ? parts.levelManager->SelectedLevel() : nullptr;
    // Both branches of the conditional need one type, hence the json(...) around the value and
    // around nullptr, here and below.
    s["level"] = level ? json(level->name) : json(nullptr);
    s["spare"] = level ? json(level->screwControllerData.emptyScrewCount) : json(nullptr);

    json board = json::array();
    // Without a controller the board stays an empty array, not null.
    if (ScrewController* controller = parts.screwController.Get()) {
        for (const SingleScrew* screw : controller->allScrewList) {
            // Skipped entries leave no gap, so a screw's place in the output can differ from its
            // place in allScrewList; match screws by id.
            if (!screw || screw->IsDestroyed()) continue;
            json nuts = json::array();
            // A null nut is written as -1 to keep the places of those above it: levels 2, null, 5
            // give [2, -1, 5].
            for (const SingleNut* nut : screw->Nuts()) nuts.push_back(nut ? nut->Level() : -1);
            json entry;
            entry["id"] = screw->Id();
            entry["nuts"] = nuts;
            entry["capacity"] = screw->MaxCapacity();
            entry["completed"] = screw->IsCompleted();
            entry["locked"] = screw->IsLocked();
            entry["marked"] = screw->IsMarked();  // the target a hint points to
            board.push_back(entry);
        }
    }
    s["board"] = board;
    const SingleScrew* selected =
        parts.clickManager ? parts.clickManager->SelectedScrew() : nullptr;
    // The pointer is tested, not the Id, so a screw with Id 0 is written as 0 and not as null.
    s["selected"] = selected ? json(selected->Id()) : json(nullptr);
    // The screw the first level's hand points at, while it shows.
    const SingleScrew* pointed = parts.tutorialHand ? parts.tutorialHand->Target() : nullptr;
    s["hand"] = pointed ? json(pointed->Id()) : json(nullptr);

    // countdown: whether the level in play runs one, as the game answers it (the first level
    // and the player's timer switch).
    if (const GameTimerController* timer = parts.timer.Get())
        s["timer"] = json{{"shown", timer->IsShown()},
                          {"text", TextOf(timer->timerTxt)},
                          {"countdown", GameTimerController::LevelHasCountdown()}};
    else
        s["timer"] = nullptr;

    json ui;
    // The index picks both the name in the table and the component in parts, so
    // LevelSceneParts::Panel must follow the order of RunnerTable::Panels.
    for (size_t i = 0; i < RunnerTable::PanelCount; ++i)
        ui[std::string(RunnerTable::Panels[i].name)] = Panel(parts.Panel(i));
    // Buttons share the object with the panels. Their keys contain a dot, so
    // TimerPopUp.rewardButton can't overwrite the panel TimerPopUp.
    for (RunnerButton b : RunnerTable::AllButtons())
        ui[std::string(RunnerTable::ButtonName(b))] = ButtonState(parts.ButtonOf(b));
    s["ui"] = ui;

    json texts;
    // Null covers two cases in these fields: the component is absent, or it is there and its label
    // reference is empty.
    texts["rewardText"] =
        parts.levelCompletedScreen ? TextOf(parts.levelCompletedScreen->rewardText) : json(nullptr);
    texts["multiplierTxt"] =
        parts.rewardSystem ? TextOf(parts.rewardSystem->multiplierTxt) : json(nullptr);
    texts["moneyTxt"] = parts.moneyCounter ? TextOf(parts.moneyCounter->moneyTxt) : json(nullptr);
    texts["timerTxt"] = parts.timer ? TextOf(parts.timer->timerTxt) : json(nullptr);
    texts["toastMessageTxt"] = parts.toast ? TextOf(parts.toast->toastMessageTxt) : json(nullptr);
    texts["tipTxt"] = parts.levelTip ? TextOf(parts.levelTip->tipTxt) : json(nullptr);
    s["texts"] = texts;

    // The meter's lit fields, each with the label printed on its field (the text beside the
    // highlight), so that a trace can tell what the player reads under the light.
    if (const RewardSystemController* meter = parts.rewardSystem.Get()) {
        json lit = json::array();
        // The number written is the index in rewardImages, not a count of lit ones: if just the
        // third image is enabled, lit has one entry, with field 2.
        for (size_t i = 0; i < meter->rewardImages.size(); ++i) {
            const Image* image = meter->rewardImages[i].Get();
            if (!image || !image->enabled()) continue;
            json reads = nullptr;
            // The label is looked for among the children of the image's parent. The loop runs to
            // the end, so with several Text children the last one counts, and with none reads
            // stays null.
            if (const Transform* field = image->gameObject()->transform.Parent())
                for (const Transform* child : field->Children())
                    if (const Text* label = child->gameObject()->GetComponent<Text>())
                        reads = label->text;
            lit.push_back(json{{"field", i}, {"reads", reads}});
        }
        // The field the arrow stands over (null between two fields, at a stop).
        json arrowOver = nullptr;
        if (const RectTransform* arrow = meter->rewardArrowRectTransform.Get())
            for (size_t i = 0; i < meter->rewardImages.size(); ++i) {
                // An image that is switched off still counts here: the arrow's field comes from
                // positions alone, so it can differ from the lit one.
                const Image* image = meter->rewardImages[i].Get();
                const Transform* field = image ? image->gameObject()->transform.Parent() : nullptr;
                const RectTransform* r =
                    field ? field->gameObject()->GetComponent<RectTransform>() : nullptr;
                // The arrow is over a field when it is less than half the field's width from its
                // centre. A field at x 100 with width 80 takes positions above 60 and below 140;
                // exactly 140 is outside. The two x values are compared directly, so arrow and
                // fields must be anchored to the same origin.
                if (r && std::fabs(arrow->anchoredPosition.x - r->anchoredPosition.x) <
                             0.5f * r->sizeDelta.x)
                    arrowOver = i;
            }
        s["meter"] = json{{"lit", lit}, {"arrow", arrowOver}};
    } else {
        s["meter"] = nullptr;
    }

    // The puzzle of the day as the calendar would show it now.
    const CalendarDate today = Today::Date();
    json daily;
    daily["today"] = today.ToString();
    daily["playing"] = DailyPuzzleManager::IsActive()
                           ? json(DailyPuzzleManager::ActiveDate().ToString())
                           : json(nullptr);
    json solved = json::array();
    // Covers the current month alone, one bit a day with day 1 in bit 0: a value of 5 (binary 101)
    // lists the 1st and the 3rd. The shift goes up to 30 for day 31, which fits the 32 bits.
    const uint32_t days = DailyPuzzleManager::SolvedDays(today.year, today.month);
    for (int32_t d = 1; d <= CalendarDate::DaysInMonth(today.year, today.month); ++d)
        if ((days >> (d - 1) & 1u) != 0)
            solved.push_back(CalendarDate{today.year, today.month, d}.ToString());
    daily["solved"] = solved;
    daily["streak"] = DailyPuzzleManager::Streak(today);
    daily["paid"] = DailyPuzzleManager::IsPaid(today);
    s["daily"] = daily;

    // The theme shop: whether it is open and on which tab (null outside the level scene), what
    // is owned and chosen, and the balance it spends from.
    json shop;
    // Only open and tab depend on the scene's controller; the owned, chosen and balance values
    // below are read through static calls and are filled without it.
    const ThemeShopController* themeShop = parts.themeShop.Get();
    shop["open"] = themeShop ? json(themeShop->IsOpen()) : json(nullptr);
    shop["tab"] = themeShop ? json(ThemeTable::KindName(themeShop->Tab())) : json(nullptr);
    json owned = json::array();
    for (const ThemeEntry& t : ThemeTable::Themes)
        if (ThemeShop::IsOwned(t.id)) owned.push_back(t.key);
    shop["owned"] = owned;
    json chosen;
    // The kinds are listed by hand, so a new ThemeKind has to be added here to appear under
    // chosen.
    for (ThemeKind kind : {ThemeKind::NutSet, ThemeKind::Board})
        chosen[std::string(ThemeTable::KindName(kind))] = ThemeShop::Chosen(kind).key;
    shop["chosen"] = chosen;
    shop["balance"] = PlayerPrefsManager::GetMoneyCount();
    s["shop"] = shop;

    json store;
    store["Level"] = PlayerPrefsManager::GetLevel();
    store["Money"] = PlayerPrefsManager::GetMoneyCount();
    // The 1 is the fallback for a switch with no stored value; code that reads these keys
    // elsewhere must use the same fallback to agree with the trace.
    store["HapticStatus"] = PlayerPrefs::GetInt(PlayerPrefsManager::HapticKey, 1);
    store["SoundEffectsStatus"] = PlayerPrefs::GetInt(PlayerPrefsManager::SoundEffectsKey, 1);
    store["TimerStatus"] = PlayerPrefs::GetInt(PlayerPrefsManager::TimerKey, 1);
    s["store"] = store;
    // The game has paused itself (its pause panel is up): its clock stands still.
    s["paused"] = GamePause::Active();
    return s;
}
