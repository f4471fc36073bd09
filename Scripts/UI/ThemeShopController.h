#pragma once
// The theme shop: a page of cards, the nut sets on one tab and the boards on the other, opened
// from the start screen (openButton) and the settings. A press on a card's button buys the
// item (ThemeShop::Buy: the lower balance and the item in one store write) and puts it on, or
// puts on an item bought before; the money counter counts the spend down. What is chosen
// shows from the next board on. Raises its events on shopEventSo, the spend on uiEventSo, and
// each purchase goes to analytics as a design event.
//
// Placed closed (scale zero); opens with a fade of its group and closes the same way. The page
// may open over the settings, which cover the top bar; so while it is open the top bar's money
// counter is lifted over it (under liftTo) and put back where it stood on close.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"
#include "Scripts/Data/NutMaterialSo.h"
#include "Scripts/Shop/ThemeTable.h"

class ShopEventSo;
class ThemeCard;
class UIEventSo;

class ThemeShopController : public Component {
public:
    ShopEventSo* shopEventSo = nullptr;
    UIEventSo* uiEventSo = nullptr;
    Ref<CanvasGroup> canvasGroup;
    Ref<Button> openButton;
    Ref<Button> closeButton;
    Ref<Button> nutsTabButton;
    Ref<Button> boardsTabButton;
    // The tabs' pages of cards.
    Ref<RectTransform> nutsPage;
    Ref<RectTransform> boardsPage;
    // One card per item, in the table's order.
    std::vector<Ref<ThemeCard>> cards;
    // The top bar's money counter, and where it goes while the page is open.
    Ref<RectTransform> moneyCounter;
    Ref<RectTransform> liftTo;
    // The nut sets' looks, by place (GameAssets), for the nuts on the boards' cards.
    const std::vector<NutMaterialSo>* nutSets = nullptr;
    // A tab's face, chosen and not.
    glm::vec4 tabOnColor{0.99f, 0.74f, 0.16f, 1}, tabOnTextColor{0.08f, 0.09f, 0.14f, 1};
    glm::vec4 tabOffColor{0.36f, 0.40f, 0.52f, 1}, tabOffTextColor{1, 1, 1, 1};
    static constexpr float FadeSeconds = 0.2f;

    void Start() override;

    bool IsOpen() const { return _open; }
    ThemeKind Tab() const { return _tab; }
    // The button of an item's card, or nullptr.
    Button* ItemButton(ThemeId id) const;

    void Open();
    void Close();
    void ShowTab(ThemeKind kind);
    // A card's button: buys the item, or puts on one bought.
    void Press(ThemeId id);
    // Every card as the store has it now.
    void Refresh();

private:
    void OnOpenClicked() { Open(); }
    void OnCloseClicked() { Close(); }
    void OnNutsTabClicked() { ShowTab(ThemeKind::NutSet); }
    void OnBoardsTabClicked() { ShowTab(ThemeKind::Board); }
    void PaintTab(Button* tab, bool on);
    void LiftCounter(bool lifted);

    bool _open = false;
    ThemeKind _tab = ThemeKind::NutSet;
    // Where the lifted counter stood.
    Ref<RectTransform> _counterHome;
    int _counterPlace = 0;
    std::vector<Subscription> _subscriptions;
};
