#pragma once
// One item of the theme shop on its card: its look in small, its name, and one button whose
// face says what a press does. Not bought: the price with a coin, drawn unusable while the
// balance is short of it. Bought: "Use". Chosen: no button, a check mark "In use" and a gold
// frame round the card.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"
#include "Scripts/Shop/ThemeTable.h"

class NutMaterialSo;
class ThemeShopController;

class ThemeCard : public Component {
public:
    ThemeId theme = ThemeId::Classic;
    Ref<ThemeShopController> shop;
    Ref<Button> button;
    Ref<Image> buttonImage;
    Ref<Text> buttonTxt;
    // The coin beside a price.
    Ref<RectTransform> coinIcon;
    Ref<RectTransform> inUseMark;
    Ref<Image> chosenFrame;
    // A board's card shows nuts on its screws in the nut set chosen, by colour.
    struct PreviewNut {
        Ref<Image> face, sides, shine;
        Ref<Text> symbol;
        int level = 0;
    };
    std::vector<PreviewNut> previewNuts;

    // The button's colours: to buy, and to put on an item bought.
    glm::vec4 buyColor{0.11f, 0.50f, 0.24f, 1};
    glm::vec4 useColor{0.36f, 0.40f, 0.52f, 1};

    void Start() override;
    // Shows the item as the store has it now.
    void Show();
    // Paints a nut of a preview in a set's colour for its level (the shop's swatches too).
    static void Paint(const PreviewNut& nut, const NutMaterialSo& set);

private:
    void OnButtonClicked();
    std::vector<Subscription> _subscriptions;
};
