/*
 * Opens and closes the shop page, switches its tabs and turns a card's press into a purchase or a
 * choice. A press comes from ThemeCard with its theme id, goes to ThemeShop, is announced through
 * the event assets, and ends in Refresh, where every card reads the store again. _open changes at
 * once while the fade takes time, so it, and not the scale or alpha, decides whether a press
 * counts and whether a finished fade may hide the page.
 */
#include "Scripts/UI/ThemeShopController.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/GamePause.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/UITweens.h"
#include "Scripts/Data/ShopEventSo.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/Managers/GameAnalyticManager.h"
#include "Scripts/Managers/HapticManager.h"
#include "Scripts/Shop/ThemeShop.h"
#include "Scripts/UI/ThemeCard.h"

void ThemeShopController::Start() {
    // Keeps one subscription per button the scene has set; an unset button is passed over.
    auto hear = [this](const Ref<Button>& button, auto subscribe) {
        if (Button* b = button.Get()) _subscriptions.push_back(subscribe(*b));
    };
    hear(openButton, [this](Button& b) {
        return b.onClick.Subscribe<&ThemeShopController::OnOpenClicked>(this);
    });
    hear(closeButton, [this](Button& b) {
        return b.onClick.Subscribe<&ThemeShopController::OnCloseClicked>(this);
    });
    hear(nutsTabButton, [this](Button& b) {
        return b.onClick.Subscribe<&ThemeShopController::OnNutsTabClicked>(this);
    });
    hear(boardsTabButton, [this](Button& b) {
        return b.onClick.Subscribe<&ThemeShopController::OnBoardsTabClicked>(this);
    });
    ShowTab(_tab);
}

Button* ThemeShopController::ItemButton(ThemeId id) const {
    for (const Ref<ThemeCard>& card : cards)
        if (ThemeCard* c = card.Get(); c && c->theme == id) return c->button.Get();
    return nullptr;
}

void ThemeShopController::Open() {
    if (_open) return;
    _open = true;
    // The balance or the owned items may have changed since the cards were last drawn.
    Refresh();
    transform().SetLocalScale({1, 1, 1});
    LiftCounter(true);
    if (CanvasGroup* g = canvasGroup.Get()) {
        // Ends a closing fade that may still be running, which would otherwise pull alpha down
        // against the opening one.
        Tweens::KillTweensOf(*g);
        // Over a paused level nothing moves: the page is there at once.
        g->alpha = GamePause::Active() ? 1.0f : 0.0f;
        if (!GamePause::Active()) Tweens::Fade(*g, 1.0f, FadeSeconds);
    }
    shopEventSo->InvokeShopOpened();
}

void ThemeShopController::Close() {
    // A second Close does nothing, so each opening raises one closed event.
    if (!_open) return;
    _open = false;
    // The counter goes home at once, not when the fade ends.
    LiftCounter(false);
    CanvasGroup* g = canvasGroup.Get();
    // With no group to fade, or with the game paused, the page is hidden in this same call, as no
    // fade would carry it out.
    if (!g || GamePause::Active()) {
        if (g) {
            Tweens::KillTweensOf(*g);
            g->alpha = 0;
        }
        transform().SetLocalScale({0, 0, 0});
    } else {
        Tweens::KillTweensOf(*g);
        // The callback holds a Ref and checks it, rather than a bare this, as the fade can finish
        // after this component has gone.
        Ref<ThemeShopController> self(this);
        Tweens::Fade(*g, 0.0f, FadeSeconds).OnComplete([self] {
            // Opened again while it faded: it stays.
            if (ThemeShopController* shop = self.Get(); shop && !shop->_open)
                shop->transform().SetLocalScale({0, 0, 0});
        });
    }
    shopEventSo->InvokeShopClosed();
}

void ThemeShopController::LiftCounter(bool lifted) {
    RectTransform* counter = moneyCounter.Get();
    RectTransform* over = liftTo.Get();
    if (!counter || !over) return;
    Transform& t = counter->transform();
    if (lifted) {
        // Already lifted: going on would record liftTo as the counter's home and lose the real
        // one.
        if (t.Parent() == &over->transform()) return;
        _counterHome =
            t.Parent() ? t.Parent()->gameObject()->GetComponent<RectTransform>() : nullptr;
        // Has to be read before the move, while the counter still stands among its old siblings.
        _counterPlace = t.SiblingIndex();
        t.SetParent(&over->transform(), false);
    } else if (RectTransform* home = _counterHome.Get(); home && t.Parent() == &over->transform()) {
        // Reached only if a home was recorded and the counter is still under liftTo; moved
        // elsewhere meanwhile, it is left there. The index counts among the home's children, so it
        // is set after the parent: a counter that stood at index 2 returns to 2.
        t.SetParent(&home->transform(), false);
        t.SetSiblingIndex(_counterPlace);
    }
}

void ThemeShopController::ShowTab(ThemeKind kind) {
    _tab = kind;
    // Both pages are set on every call, so exactly one of the two is active, whichever was before.
    if (RectTransform* page = nutsPage.Get())
        page->gameObject()->SetActive(kind == ThemeKind::NutSet);
    if (RectTransform* page = boardsPage.Get())
        page->gameObject()->SetActive(kind == ThemeKind::Board);
    PaintTab(nutsTabButton.Get(), kind == ThemeKind::NutSet);
    PaintTab(boardsTabButton.Get(), kind == ThemeKind::Board);
}

void ThemeShopController::PaintTab(Button* tab, bool on) {
    if (!tab) return;
    if (auto* image = tab->GetComponent<Image>()) image->color = on ? tabOnColor : tabOffColor;
    // Only direct children are recoloured; a text nested deeper keeps its colour.
    for (Transform* child : tab->transform().Children())
        if (auto* label = child->gameObject()->GetComponent<Text>())
            label->color = on ? tabOnTextColor : tabOffTextColor;
}

void ThemeShopController::Press(ThemeId id) {
    // A press while the page fades out buys nothing.
    if (!_open) return;
    HapticManager* haptics = HapticManager::Instance.Get();
    const ThemeEntry& t = ThemeTable::Get(id);
    if (ThemeShop::IsOwned(id)) {
        // The item in use has nothing to change, so no event is raised.
        if (ThemeShop::IsChosen(id)) return;
        ThemeShop::Choose(id);
        if (haptics) haptics->PlayHaptic(HapticPreset::Selection);
        shopEventSo->InvokeThemeChosen({id});
    } else if (ThemeShop::Buy(id) == ThemeShop::BuyResult::Bought) {
        // Reached only once the purchase has gone through, so listeners hear of it when the store
        // already has it. Any other result raises nothing and falls through to Refresh.
        shopEventSo->InvokeThemeBought({id});
        GameAnalyticManager::SendPurchaseEvent(t);
        // Reports the price from the table entry, the same figure the card shows.
        uiEventSo->InvokeMoneySpent(t.price);
        shopEventSo->InvokeThemeChosen({id});
        if (haptics) haptics->PlayHaptic(HapticPreset::Success);
    }
    // Redraws every card, not just the pressed one: a purchase can put other prices out of reach,
    // and a choice takes the mark off the item used before.
    Refresh();
}

void ThemeShopController::Refresh() {
    for (const Ref<ThemeCard>& card : cards)
        if (ThemeCard* c = card.Get()) c->Show();
}
