/*
 * Draws one shop item from the store's state and passes its button's press to the shop by theme
 * id. The card keeps no copy of owned or chosen: Show asks ThemeShop each time, so it must run
 * again after every purchase or choice, which the shop's Refresh does. Paint is static and works
 * on any nut and set it is given.
 */
#include "Scripts/UI/ThemeCard.h"

#include "Platform/Core/GameObject.h"
#include "Scripts/Data/NutMaterialSo.h"
#include "Scripts/Data/NutSymbols.h"
#include "Scripts/Shop/ThemeShop.h"
#include "Scripts/UI/MoneyCounterController.h"
#include "Scripts/UI/ThemeShopController.h"

void ThemeCard::Start() {
    if (Button* b = button.Get())
        _subscriptions.push_back(b->onClick.Subscribe<&ThemeCard::OnButtonClicked>(this));
    Show();
}

void ThemeCard::OnButtonClicked() {
    if (ThemeShopController* s = shop.Get()) s->Press(theme);
}

void ThemeCard::Show() {
    const ThemeEntry& t = ThemeTable::Get(theme);
    const bool owned = ThemeShop::IsOwned(theme);
    // Chosen counts only for an item that is owned, so a card never shows a price and the "In use"
    // mark together.
    const bool chosen = owned && ThemeShop::IsChosen(theme);
    if (Button* b = button.Get()) {
        b->gameObject()->SetActive(!chosen);
        // Short of the price, the button stays, unusable, with the price on it.
        b->interactable = owned || ThemeShop::CanAfford(theme);
    }
    if (Image* i = buttonImage.Get()) i->color = owned ? useColor : buyColor;
    if (Text* label = buttonTxt.Get()) {
        label->text = owned ? "Use" : MoneyCounterController::GetAmountText(t.price);
        // A price stands right of its coin.
        if (auto* rect = label->GetComponent<RectTransform>())
            rect->anchoredPosition = {owned ? 0.0f : 34.0f, 0};
    }
    if (RectTransform* coin = coinIcon.Get()) coin->gameObject()->SetActive(!owned);
    if (RectTransform* mark = inUseMark.Get()) mark->gameObject()->SetActive(chosen);
    if (Image* frame = chosenFrame.Get()) frame->SetEnabled(chosen);
    const ThemeShopController* s = shop.Get();
    // Only cards with preview nuts get this far. They take the nut set chosen now, not the card's
    // own theme, and keep their colours if its number is past the end of nutSets.
    if (!previewNuts.empty() && s && s->nutSets) {
        const int set = ThemeShop::Chosen(ThemeKind::NutSet).number;
        if (set < static_cast<int>(s->nutSets->size()))
            for (const PreviewNut& nut : previewNuts)
                Paint(nut, (*s->nutSets)[static_cast<size_t>(set)]);
    }
}

void ThemeCard::Paint(const PreviewNut& nut, const NutMaterialSo& set) {
    // A level the set has no material for leaves the nut as it was.
    if (nut.level < 0 || nut.level >= static_cast<int>(set.nutMaterials.size())) return;
    const Material& m = set.nutMaterials[static_cast<size_t>(nut.level)];
    const glm::vec4 c = m.color;
    // The sides turn away from the light, the more so on metal; a smooth nut catches a glint.
    const float side = 0.74f - 0.22f * m.metallic;
    // The factor for the sides runs from 0.74 at metallic 0 down to 0.52 at metallic 1.
    if (Image* i = nut.face.Get()) i->color = c;
    if (Image* i = nut.sides.Get()) i->color = {c.r * side, c.g * side, c.b * side, 1};
    if (Image* i = nut.shine.Get()) {
        // Mixes the colour towards white by 35% at smoothness 0 and 80% at 1: a channel of 0.2 on
        // a fully smooth nut becomes 0.2 + 0.8 * 0.8 = 0.84.
        const glm::vec3 light = glm::mix(glm::vec3(c), glm::vec3(1), 0.35f + 0.45f * m.smoothness);
        i->color = {light, 1};
    }
    if (Text* t = nut.symbol.Get()) {
        t->text = NutSymbols::Glyph(NutSymbols::PatternOf(m.shader));
        t->color = {NutSymbols::InkFor(glm::vec3(c)), 1};
    }
}
