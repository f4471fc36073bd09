// The theme shop's page, laid out on the 1080 x 1920 reference screen: over everything but the
// banner strip and the top bar's money counter (lifted over it while open, to show the spend), a
// column of a title with its close button, the two tabs, a page of four cards per tab and a word
// on when a look shows.
// Each card shows its look in small: a nut set as two screws of three nuts, each nut in its
// colour with its symbol; a board as its plate and screws before its backdrop, carrying nuts of
// the set chosen.
#include <string>

#include "Platform/Core/SharedAssets.h"
#include "Scenes/GameScenes.h"
#include "Scenes/UIBuilder.h"
#include "Scripts/Data/ShopEventSo.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/UI/ThemeCard.h"
#include "Scripts/UI/ThemeShopController.h"

using namespace ui;

namespace {
// The shop's own colours: its cards and the wells their looks are shown in (its page is the
// settings' backdrop).
constexpr glm::vec4 Card{0.15f, 0.17f, 0.27f, 1};
constexpr glm::vec4 Well{0.08f, 0.09f, 0.15f, 1};
constexpr glm::vec4 Muted{0.72f, 0.76f, 0.86f, 1};
constexpr glm::vec4 Steel{0.70f, 0.72f, 0.78f, 1};

constexpr Anchor BottomLeft{{0, 0}, {0, 0}, {0, 0}};
constexpr float CardWidth = 500, CardHeight = 570, WellHeight = 270;
constexpr float TopBar = 180, BannerStrip = 170;

// A nut seen from the side: two faces turned away either side of the one in front, a glint
// along its top edge and its symbol in the middle. Painted by ThemeCard::Paint.
ThemeCard::PreviewNut MakeNut(Transform* parent, Vector2 centre, Vector2 size, int level,
                              float fontSize) {
    ThemeCard::PreviewNut nut;
    nut.level = level;
    GameObject* body = Box("LookNut", parent, BottomLeft, centre - size * 0.5f, size);
    nut.sides = AddImage(body, White, Rounded);
    nut.sides->cornerRadius = size.y * 0.22f;
    GameObject* face = Box("Face", &body->transform, Center, {0, 0}, {size.x * 0.56f, size.y});
    nut.face = AddImage(face, White);
    GameObject* shine = Box("Shine", &face->transform, Top, {0, 0},
                            {size.x * 0.56f, std::max(3.0f, size.y * 0.1f)});
    nut.shine = AddImage(shine, White);
    nut.symbol = Label(&face->transform, "", fontSize);
    return nut;
}

// A rod with a stack of nuts on it, bottom first, standing on a point of the well.
void MakeStack(ThemeCard& card, Transform* well, Vector2 foot, Vector2 nutSize,
               std::initializer_list<int> levels, float fontSize, glm::vec4 metal) {
    const float rodHeight = nutSize.y * 3.6f;
    GameObject* rod = Box("LookRod", well, BottomLeft, {foot.x - nutSize.y * 0.16f, foot.y},
                          {nutSize.y * 0.32f, rodHeight});
    AddImage(rod, metal, Rounded);
    GameObject* base =
        Box("LookBase", well, BottomLeft, {foot.x - nutSize.x * 0.55f, foot.y - nutSize.y * 0.2f},
            {nutSize.x * 1.1f, nutSize.y * 0.45f});
    AddImage(base, metal * glm::vec4(0.85f, 0.85f, 0.85f, 1), QuadShape::Circle);
    float y = foot.y + nutSize.y * 0.55f;
    for (int level : levels) {
        card.previewNuts.push_back(MakeNut(well, {foot.x, y}, nutSize, level, fontSize));
        y += nutSize.y * 1.02f;
    }
}

// A card: its frame (gold while chosen), name, words and button; well gets the rectangle its
// look is drawn in.
ThemeCard* MakeCard(Transform* page, Vector2 position, const ThemeEntry& t, GameObject*& well) {
    GameObject* frame =
        Box(std::string(t.key), page, Center, position, {CardWidth + 16, CardHeight + 16});
    auto* card = frame->AddComponent<ThemeCard>();
    card->theme = t.id;
    card->chosenFrame = AddImage(frame, Accent, Rounded);
    card->chosenFrame->cornerRadius = 44;
    GameObject* body = Box("Card", &frame->transform, Center, {0, 0}, {CardWidth, CardHeight});
    AddImage(body, Card, Rounded)->cornerRadius = 36;
    well = Box("Look", &body->transform, Top, {0, -24}, {CardWidth - 48, WellHeight});
    AddImage(well, Well, Rounded)->cornerRadius = 24;
    Label(
        &Box("Name", &body->transform, Top, {0, -WellHeight - 38}, {CardWidth - 40, 66})->transform,
        std::string(t.name), 56);
    Label(&Box("About", &body->transform, Top, {0, -WellHeight - 104}, {CardWidth - 40, 44})
               ->transform,
          std::string(t.about), 36, Muted);

    auto button = MakeButton("Button", &body->transform, Bottom, {0, 24}, {420, 104}, Go, "", 52);
    GameObject* coin = Box("Coin", &button.object->transform, Center, {-118, 0}, {60, 60});
    AddImage(coin, Accent, Coin);
    card->button = button.button;
    card->buttonImage = button.object->GetComponent<Image>();
    card->buttonTxt = button.label;
    card->coinIcon = coin->GetComponent<RectTransform>();
    GameObject* inUse = Box("InUse", &body->transform, Bottom, {0, 24}, {420, 104});
    Label(&inUse->transform, "\u2713 In use", 52, Accent);
    card->inUseMark = inUse->GetComponent<RectTransform>();
    return card;
}

void NutSetLook(ThemeCard& card, Transform* well, const NutMaterialSo& set) {
    const Vector2 nut{150, 60};
    MakeStack(card, well, {120, 26}, nut, {0, 1, 2}, 44, Steel);
    MakeStack(card, well, {332, 26}, nut, {3, 4, 5}, 44, Steel);
    for (const ThemeCard::PreviewNut& n : card.previewNuts) ThemeCard::Paint(n, set);
    // Painted once: only a board's card follows the nut set chosen.
    card.previewNuts.clear();
}

void BoardLook(ThemeCard& card, Transform* well, const BoardLookSo& look) {
    // The backdrop in bands from its bottom colour to its top one.
    // The backdrop in bands from its bottom colour to its top one, framed by the well.
    constexpr int Bands = 12;
    constexpr float Inset = 10;
    const float wellWidth = CardWidth - 48, skyHeight = WellHeight - 2 * Inset;
    for (int i = 0; i < Bands; ++i) {
        const float f = (static_cast<float>(i) + 0.5f) / Bands;
        GameObject* band = Box("LookSky", well, BottomLeft,
                               {Inset, Inset + skyHeight * static_cast<float>(i) / Bands},
                               {wellWidth - 2 * Inset, skyHeight / Bands + 1});
        AddImage(band, glm::mix(look.backdropBottom, look.backdropTop, f));
    }
    const glm::vec4 plate = look.plate.color;
    AddImage(Box("LookEdge", well, BottomLeft, {36, 22}, {wellWidth - 72, 96}),
             {plate.r * 0.62f, plate.g * 0.62f, plate.b * 0.62f, 1}, Rounded)
        ->cornerRadius = 26;
    AddImage(Box("LookPlate", well, BottomLeft, {36, 34}, {wellWidth - 72, 92}), plate, Rounded)
        ->cornerRadius = 26;
    const Vector2 nut{92, 40};
    const glm::vec4 metal = look.screw.color;
    MakeStack(card, well, {112, 72}, nut, {0, 1}, 30, metal);
    MakeStack(card, well, {226, 72}, nut, {5, 3}, 30, metal);
    MakeStack(card, well, {340, 72}, nut, {}, 30, metal);
}
}  // namespace

ThemeShopController* BuildThemeShop(Transform* root, const GameContent& content,
                                    Button* openButton) {
    const GameAssets& a = *content.assets;
    GameObject* shop = Box("ThemeShop", root, Fill, {0, 0}, {0, 0});
    shop->transform.SetLocalScale({0, 0, 0});  // placed closed
    auto* group = shop->AddComponent<CanvasGroup>();
    group->alpha = 0;
    // Everything under it is out of reach, the banner strip aside. The top bar is covered too
    // (its pause and gear have no business over the shop), all but the money counter; the
    // column stands under it.
    GameObject* page =
        Box("Page", &shop->transform, Fill, {0, BannerStrip * 0.5f}, {0, -BannerStrip});
    AddImage(page, Backdrop)->raycastTarget = true;
    GameObject* column = Box("Column", &page->transform, Center, {0, -TopBar * 0.5f}, {1040, 1560});

    auto* controller = shop->AddComponent<ThemeShopController>();
    controller->shopEventSo = &SharedAssets::Get<ShopEventSo>();
    controller->uiEventSo = &SharedAssets::Get<UIEventSo>();
    controller->canvasGroup = group;
    controller->openButton = openButton;
    controller->nutSets = &a.nutSets;

    Label(&Box("Title", &column->transform, Top, {0, 0}, {700, 120})->transform, "Shop", 92,
          Accent);
    // The close button on the left: the right, under the money counter, is where a purchase's
    // amount shows.
    auto close =
        MakeButton("Close", &column->transform, TopLeft, {10, -5}, {110, 110}, Quiet, "\u2715", 56);
    controller->closeButton = close.button;
    auto nutsTab = MakeButton("NutSetsTab", &column->transform, Top, {-250, -150}, {480, 110},
                              Accent, "Nut sets", 50);
    auto boardsTab = MakeButton("BoardsTab", &column->transform, Top, {250, -150}, {480, 110},
                                Quiet, "Boards", 50);
    controller->nutsTabButton = nutsTab.button;
    controller->boardsTabButton = boardsTab.button;
    Label(&Box("Footer", &column->transform, Bottom, {0, 0}, {1000, 60})->transform,
          "A new look shows from the next level", 36, Muted);

    GameObject* pages[2];
    for (ThemeKind kind : {ThemeKind::NutSet, ThemeKind::Board}) {
        GameObject* cards = Box(kind == ThemeKind::NutSet ? "NutSets" : "Boards",
                                &column->transform, Top, {0, -290}, {1040, 1180});
        pages[static_cast<int>(kind)] = cards;
    }
    controller->nutsPage = pages[0]->GetComponent<RectTransform>();
    controller->boardsPage = pages[1]->GetComponent<RectTransform>();

    for (const ThemeEntry& t : ThemeTable::Themes) {
        GameObject* cardPages = pages[static_cast<int>(t.kind)];
        // Two by two, in the table's order.
        const float x = t.number % 2 == 0 ? -260.0f : 260.0f;
        const float y = t.number < 2 ? 305.0f : -305.0f;
        GameObject* well = nullptr;
        ThemeCard* card = MakeCard(&cardPages->transform, {x, y}, t, well);
        card->shop = controller;
        if (t.kind == ThemeKind::NutSet)
            NutSetLook(*card, &well->transform, a.NutSet(t.number));
        else
            BoardLook(*card, &well->transform, a.BoardLook(t.number));
        controller->cards.push_back(card);
    }
    return controller;
}
