// The level scene's interface, laid out on the 1080 x 1920 reference screen, in draw order:
// the heads-up bar, the power-up panel, a level's tip, the banner strip, the toast, the first
// level's hand, the time-up pop-up, the two end screens, the tap-to-start screen with the daily
// puzzle's calendar, the pause panel, the settings panel, the theme shop and, over
// everything, the cover.
#include "Platform/Core/SharedAssets.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/SafeArea.h"
#include "Scenes/GameScenes.h"
#include "Scenes/UIBuilder.h"
#include "Scripts/Data/AdEventSo.h"
#include "Scripts/Data/DailyEventSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/PowerUps/AddScrewPowerUp.h"
#include "Scripts/PowerUps/HintPowerUp.h"
#include "Scripts/PowerUps/PowerUpController.h"
#include "Scripts/PowerUps/RestartLevelPowerUp.h"
#include "Scripts/PowerUps/RollbackPowerUp.h"
#include "Scripts/UI/BannerArea.h"
#include "Scripts/UI/DailyPuzzleController.h"
#include "Scripts/UI/LevelCompletedScreen.h"
#include "Scripts/UI/LevelFailScreenController.h"
#include "Scripts/UI/LevelNumberController.h"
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
#include "Scripts/UI/UIController.h"

using namespace ui;

namespace {

// A bar of the icon, in the icon's units.
GameObject* IconBar(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                    glm::vec4 color, float degrees = 0) {
    GameObject* bar = Box(name, parent, Center, position, size);
    if (degrees != 0) bar->transform.SetLocalEulerAngles({0, 0, degrees});
    AddImage(bar, color, Rounded)->cornerRadius = 0.5f * std::min(size.x, size.y);
    return bar;
}

// A square button of the top bar holding an icon drawn from bars and discs.
ButtonParts IconButton(const std::string& name, Transform* root, Anchor anchor, Vector2 position) {
    return MakeButton(name, root, anchor, position, {110, 110}, Quiet, "");
}

// The pause sign: two upright bars.
Button* BuildPauseButton(Transform* root) {
    auto pause = IconButton("Pause", root, TopLeft, {30, -40});
    for (float side : {-1.0f, 1.0f})
        IconBar("Bar", &pause.object->transform, {side * 14, 0}, {17, 54}, White);
    return pause.button;
}

// The gear: a disc with a hole in its middle and eight teeth.
Button* BuildGearButton(Transform* root) {
    auto gear = IconButton("Gear", root, TopRight, {-30, -40});
    Transform* icon = &gear.object->transform;
    // Eight teeth round the rim, none over another or over the wheel, so that drawn faded
    // (when the settings can't open) the gear is one even shade.
    for (int i = 0; i < 8; ++i) {
        const float degrees = 45.0f * static_cast<float>(i);
        const float a = glm::radians(degrees);
        IconBar("Tooth", icon, {-34 * std::sin(a), 34 * std::cos(a)}, {17, 12}, White, degrees)
            ->GetComponent<Image>()
            ->cornerRadius = 3;
    }
    IconBar("Wheel", icon, {0, 0}, {56, 56}, White);
    IconBar("Hole", icon, {0, 0}, {22, 22}, Quiet);
    return gear.button;
}

// What the pause and the settings take from the top bar.
struct Hud {
    Button* pause;
    Button* gear;
    Text* levelTxt;
    GameTimerController* timer;
    MoneyCounterController* money;
};

// The top bar, one row: the pause, the level number, the countdown in the middle, the money
// and the gear.
Hud BuildHud(Transform* root) {
    auto& levelEventSo = SharedAssets::Get<LevelEventSo>();

    Button* pause = BuildPauseButton(root);

    GameObject* level = Box("LevelNumber", root, TopLeft, {150, -40}, {196, 110});
    AddImage(level, Panel, Rounded);
    auto* levelNumber = level->AddComponent<LevelNumberController>();
    levelNumber->levelEventSo = &levelEventSo;
    levelNumber->levelTxt = Label(&level->transform, LevelNumberController::LevelText(0), 38);

    GameObject* timer = Box("Timer", root, Top, {0, -40}, {220, 110});
    AddImage(timer, Panel, Rounded);
    auto* timerController = timer->AddComponent<GameTimerController>();
    timerController->levelEventSo = &levelEventSo;
    timerController->uiEventSo = &SharedAssets::Get<UIEventSo>();
    timerController->timerTxt = Label(&timer->transform, "00:00", 60);

    GameObject* money = Box("MoneyCounter", root, TopRight, {-150, -40}, {270, 110});
    AddImage(money, Panel, Rounded);
    GameObject* icon = Box("MoneyIcon", &money->transform, {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}},
                           {42, 0}, {60, 60});
    AddImage(icon, Accent, Coin);
    GameObject* coinTemplate = Box("Coin", &money->transform, Center, {0, 0}, {64, 64});
    AddImage(coinTemplate, Accent, Coin);
    coinTemplate->transform.SetLocalScale({0, 0, 0});
    GameObject* amount =
        Box("MoneyText", &money->transform, {{0, 0}, {1, 1}, {0.5f, 0.5f}}, {36, 0}, {-86, 0});
    auto* counter = money->AddComponent<MoneyCounterController>();
    counter->uiEventSo = &SharedAssets::Get<UIEventSo>();
    counter->moneyTxt = AddText(amount, "0", 46);
    counter->moneyImgRectTransform = icon->GetComponent<RectTransform>();
    counter->moneyIconTransform = coinTemplate->GetComponent<RectTransform>();
    return {pause, BuildGearButton(root), levelNumber->levelTxt.Get(), timerController, counter};
}

// The amount a purchase took, on a tag under the money counter, on the shop's page (closed, the
// page takes it along).
void BuildSpentTag(Transform* root, MoneyCounterController* counter) {
    GameObject* tag = Box("MoneySpent", root, TopRight, {-150, -162}, {270, 84});
    counter->spentGroup = tag->AddComponent<CanvasGroup>();
    AddImage(tag, Panel, Rounded);
    counter->spentTxt = Label(&tag->transform, "", 48, Spent);
}

void BuildPowerUps(Transform* root) {
    GameObject* panel = Box("PowerUpPanel", root, Bottom, {0, 220}, {980, 150});
    panel->AddComponent<CanvasGroup>();
    auto* powerUps = panel->AddComponent<PowerUpController>();
    powerUps->levelEventSo = &SharedAssets::Get<LevelEventSo>();
    powerUps->screwEventSo = &SharedAssets::Get<ScrewEventSo>();
    // Each plays an advertisement, so each wears the video badge; the gaps leave it room.
    const Vector2 size{220, 130};
    auto at = [](int i) { return Vector2{-367.5f + 245.0f * static_cast<float>(i), 0}; };
    auto undo = MakeButton("Undo", &panel->transform, Center, at(0), size, Accent, "Undo", 50);
    AddVideoBadge(undo.object);
    auto* rollback = undo.object->AddComponent<RollbackPowerUp>();
    rollback->powerUpEventSo = &SharedAssets::Get<PowerUpEventSo>();
    rollback->rollbackButton = undo.button;
    auto hint = MakeButton("Hint", &panel->transform, Center, at(1), size, Accent, "Hint", 50);
    AddVideoBadge(hint.object);
    auto* hintPowerUp = hint.object->AddComponent<HintPowerUp>();
    hintPowerUp->powerUpEventSo = &SharedAssets::Get<PowerUpEventSo>();
    hintPowerUp->screwEventSo = &SharedAssets::Get<ScrewEventSo>();
    hintPowerUp->levelEventSo = &SharedAssets::Get<LevelEventSo>();
    hintPowerUp->hintButton = hint.button;
    auto screw =
        MakeButton("AddScrew", &panel->transform, Center, at(2), size, Accent, "+ Screw", 50);
    AddVideoBadge(screw.object);
    auto* addScrew = screw.object->AddComponent<AddScrewPowerUp>();
    addScrew->powerUpEventSo = &SharedAssets::Get<PowerUpEventSo>();
    addScrew->levelEventSo = &SharedAssets::Get<LevelEventSo>();
    addScrew->addScrewButton = screw.button;
    auto again =
        MakeButton("Restart", &panel->transform, Center, at(3), size, Accent, "Restart", 50);
    AddVideoBadge(again.object);
    auto* restart = again.object->AddComponent<RestartLevelPowerUp>();
    restart->powerUpEventSo = &SharedAssets::Get<PowerUpEventSo>();
    restart->restartLevelButton = again.button;
    powerUps->wayOutButtons = {&undo.object->transform, &again.object->transform};
}

void BuildBannerAndToast(Transform* root) {
    GameObject* banner = Box("BannerArea", root, BottomStretch, {0, 0}, {0, 170});
    AddImage(banner, {0.05f, 0.06f, 0.10f, 1})->SetEnabled(false);  // the strip shows once sized
    banner->AddComponent<BannerArea>();

    GameObject* toast = Box("Toast", root, Center, {0, 420}, {820, 130});
    auto* group = toast->AddComponent<CanvasGroup>();
    group->alpha = 0;
    AddImage(toast, Panel, Rounded);
    auto* controller = toast->AddComponent<ToastMessageController>();
    controller->adEventSo = &SharedAssets::Get<AdEventSo>();
    controller->powerUpEventSo = &SharedAssets::Get<PowerUpEventSo>();
    controller->screwEventSo = &SharedAssets::Get<ScrewEventSo>();
    controller->canvasGroup = group;
    controller->toastMessageTxt = Label(&toast->transform, "", 48);
}

// The first level's hand: a white glove with a dark outline, the index finger pointing down
// and its tip at the pointer's pivot, over a soft spot where it touches.
void BuildTutorialHand(Transform* root) {
    const Anchor corner{{0, 0}, {0, 0}, {0.5f, 0.5f}};
    GameObject* pointer = Box("TutorialHand", root, corner, {0, 0}, {0, 0});
    auto* group = pointer->AddComponent<CanvasGroup>();
    GameObject* touch = Box("Touch", &pointer->transform, Center, {0, 0}, {120, 70});
    Image* spot = AddImage(touch, {1, 1, 1, 0.45f}, QuadShape::Circle);
    GameObject* hand = Box("Hand", &pointer->transform, Center, {0, 0}, {0, 0});
    // Parts in the glove's units, the fingertip at (0, 0): the finger, the fist, the thumb.
    struct Part {
        Vector2 at, size;
        float degrees, radius;
    };
    const Part parts[] = {{{0, 78}, {52, 156}, 0, 26},
                          {{34, 196}, {148, 124}, 0, 40},
                          {{-46, 178}, {42, 96}, -38, 21}};
    for (int pass = 0; pass < 2; ++pass)
        for (const Part& part : parts) {
            const float grow = pass == 0 ? 14.0f : 0.0f;  // the outline under the fill
            GameObject* bar = Box(pass == 0 ? "Outline" : "Glove", &hand->transform, Center,
                                  part.at, part.size + Vector2(grow, grow));
            if (part.degrees != 0) bar->transform.SetLocalEulerAngles({0, 0, part.degrees});
            AddImage(bar, pass == 0 ? Ink : White, Rounded)->cornerRadius =
                part.radius + 0.5f * grow;
        }
    // The folded fingers' creases, and the cuff in the game's colour.
    for (float x : {18.0f, 52.0f, 84.0f})
        AddImage(Box("Crease", &hand->transform, Center, {x, 158}, {6, 44}), Ink, Rounded)
            ->cornerRadius = 3;
    GameObject* cuff = Box("Cuff", &hand->transform, Center, {34, 262}, {152, 40});
    AddImage(cuff, Ink, Rounded)->cornerRadius = 20;
    AddImage(Box("Band", &cuff->transform, Center, {0, 0}, {136, 26}), Accent, Rounded)
        ->cornerRadius = 13;
    auto* controller = pointer->AddComponent<TutorialHandController>();
    controller->levelEventSo = &SharedAssets::Get<LevelEventSo>();
    controller->screwEventSo = &SharedAssets::Get<ScrewEventSo>();
    controller->pointer = pointer->GetComponent<RectTransform>();
    controller->hand = hand->GetComponent<RectTransform>();
    controller->touchSpot = spot;
    controller->canvasGroup = group;
}

// The tip of a level with a new idea, under the top bar, over the empty sky above the board.
void BuildLevelTip(Transform* root, const LevelManager& levels) {
    GameObject* tip = Box("LevelTip", root, Top, {0, -178}, {1000, 110});
    auto* group = tip->AddComponent<CanvasGroup>();
    AddImage(tip, Panel, Rounded)->cornerRadius = 55;
    auto* controller = tip->AddComponent<LevelTipController>();
    controller->levelEventSo = &SharedAssets::Get<LevelEventSo>();
    controller->levelManager = &levels;
    controller->canvasGroup = group;
    controller->tipTxt = Label(&tip->transform, "", 46, White);
}

void BuildTimerPopUp(Transform* root) {
    GameObject* popUp = Box("TimerPopUp", root, Center, {0, 0}, {840, 780});
    AddImage(popUp, Panel, Rounded);
    popUp->transform.SetLocalScale({0, 0, 0});  // placed closed
    Label(&Box("Title", &popUp->transform, Top, {0, -60}, {760, 140})->transform, "Time's up!", 96,
          Accent);
    Label(&Box("Hint", &popUp->transform, Top, {0, -210}, {760, 90})->transform,
          "Watch an ad for 30 more seconds", 42);
    auto reward = MakeButton("RewardButton", &popUp->transform, Center, {0, -20}, {620, 150}, Go,
                             "+30 s", 64);
    AddVideoBadge(reward.object);
    auto noThanks = MakeButton("NoThxButton", &popUp->transform, Center, {0, -230}, {460, 120},
                               Quiet, "No thanks", 48);
    auto* controller = popUp->AddComponent<TimerPopUp>();
    controller->levelEventSo = &SharedAssets::Get<LevelEventSo>();
    controller->rewardButton = reward.button;
    controller->noThxButton = noThanks.button;
    controller->noThxButtonRectTransform = &noThanks.object->transform;
}

// An end screen's frame: hidden, the board out of reach, its title; the screen component
// set up with its channel and opacity groups. Returns the screen and the content block.
template <class Screen>
struct EndScreenParts {
    Screen* screen;
    GameObject* content;
    Text* title;
};

template <class Screen>
EndScreenParts<Screen> EndScreenFrame(const std::string& name, Transform* root,
                                      const std::string& title) {
    GameObject* screen = Box(name, root, Fill, {0, 0}, {0, 0});
    screen->transform.SetLocalScale({0, 0, 0});
    auto* group = screen->AddComponent<CanvasGroup>();
    AddImage(screen, Shade)->raycastTarget = true;  // the board's buttons are out of reach
    GameObject* content = Box("Content", &screen->transform, Fill, {0, 0}, {0, 0});
    auto* textGroup = content->AddComponent<CanvasGroup>();
    Text* titleText =
        Label(&Box("Title", &content->transform, Top, {0, -330}, {1000, 160})->transform, title,
              110, Accent);
    auto* component = screen->AddComponent<Screen>();
    component->uiEventSo = &SharedAssets::Get<UIEventSo>();
    component->canvasGroup = group;
    component->textCanvasGroup = textGroup;
    return {component, content, titleText};
}

EndScreenParts<LevelCompletedScreen> BuildWinScreen(Transform* root) {
    auto parts =
        EndScreenFrame<LevelCompletedScreen>("LevelCompletedScreen", root, "Level complete!");
    auto* win = parts.screen;
    GameObject* content = parts.content;

    GameObject* reward = Box("Reward", &content->transform, Center, {0, 330}, {620, 200});
    AddImage(reward, Panel, Rounded);
    win->rewardText = Label(&reward->transform, "0", 110, Accent);
    win->rewardRectTransform = reward->GetComponent<RectTransform>();

    GameObject* meter = Box("RewardSystem", &content->transform, Center, {0, 70}, {900, 230});
    auto* rewards = meter->AddComponent<RewardSystemController>();
    const int multipliers[7] = {2, 3, 4, 5, 4, 3, 2};
    for (int i = 0; i < 7; ++i) {
        GameObject* field = Box("Field" + std::to_string(i), &meter->transform, Center,
                                {-360.0f + 120.0f * static_cast<float>(i), -30}, {112, 120});
        AddImage(field, {0.30f, 0.33f, 0.45f, 1}, Rounded);
        // The light goes under the label, whole, and the label darkens on it.
        GameObject* lit = Box("Lit", &field->transform, Fill, {0, 0}, {0, 0});
        Image* highlight = AddImage(lit, Accent, Rounded);
        highlight->SetEnabled(i == 0);  // image 0 alone on, as the sweep starts
        rewards->rewardImages.push_back(highlight);
        Text* label = Label(&field->transform, "x" + std::to_string(multipliers[i]), 46,
                            i == 0 ? Ink : White);
        rewards->rewardLabels.push_back(label);
    }
    for (int s = 0; s < 8; ++s)
        rewards->rewardPoints.push_back(-420.0f + 120.0f * static_cast<float>(s));
    GameObject* arrow = Box("Arrow", &meter->transform, Center, {-420, 70}, {56, 70});
    AddImage(arrow, White, Arrow);
    rewards->rewardArrowRectTransform = arrow->GetComponent<RectTransform>();
    win->rewardSystemController = rewards;
    win->rewardSystemRectTransform = meter->GetComponent<RectTransform>();

    auto rewarded = MakeButton("RewardedButton", &content->transform, Center, {0, -230}, {660, 160},
                               Go, "Get X2", 68);
    rewards->multiplierTxt = rewarded.label;
    rewards->litLabelColor = Ink;
    rewards->plainLabelColor = White;
    AddVideoBadge(rewarded.object);
    auto standard = MakeButton("StandardButton", &content->transform, Center, {0, -440}, {420, 120},
                               Quiet, "Claim", 52);
    win->rewardedButton = rewarded.button;
    win->standardButton = standard.button;
    return parts;
}

// With the puzzle of the day's part of it: a way back to the calendar, under the retry.
LevelFailScreenController* BuildLoseScreen(Transform* root, Text* winTitle) {
    auto [lose, content, title] =
        EndScreenFrame<LevelFailScreenController>("LevelFailScreen", root, "Out of time");
    auto rewarded = MakeButton("RewardedButton", &content->transform, Center, {0, -60}, {660, 160},
                               Go, "Skip level", 64);
    AddVideoBadge(rewarded.object);
    auto standard = MakeButton("StandardButton", &content->transform, Center, {0, -280}, {460, 120},
                               Quiet, "Try again", 52);
    lose->rewardedButton = rewarded.button;
    lose->standardButton = standard.button;

    auto back = MakeButton("BackButton", &content->transform, Center, {0, -280}, {560, 120}, Quiet,
                           "Back to calendar", 48);
    auto* daily = content->AddComponent<DailyPuzzleController>();
    daily->levelEventSo = &SharedAssets::Get<LevelEventSo>();
    daily->uiEventSo = &SharedAssets::Get<UIEventSo>();
    daily->dailyEventSo = &SharedAssets::Get<DailyEventSo>();
    daily->winTitleTxt = winTitle;
    daily->levelFailScreen = lose;
    daily->backButton = back.button;
    daily->retryColor = Go;
    return lose;
}

// The way into the shop from the start screen: a bag of coins and the word, in a colour of
// its own, between the board and the call to start.
Button* BuildShopButton(Transform* start) {
    auto shop = MakeButton("ShopButton", start, Bottom, {0, 430}, {400, 130}, ShopColor, "", 60);
    GameObject* coin = Box("Coin", &shop.object->transform, Center, {-92, 0}, {70, 70});
    AddImage(coin, Accent, Coin);
    Label(&Box("Word", &shop.object->transform, Center, {40, 0}, {220, 110})->transform, "Shop",
          60);
    return shop.button;
}

// Returns the start screen's way into the shop.
Button* BuildStartScreen(Transform* root) {
    GameObject* start = Box("TapToStartScreen", root, Fill, {0, 0}, {0, 0});
    auto* startGroup = start->AddComponent<CanvasGroup>();  // placed at full alpha
    AddImage(start, {0.02f, 0.03f, 0.08f, 0.35f});
    // The game's name over the board, and the call to start on a plate of its own, readable
    // over whatever is under it, where the power-ups will be (they come with the start).
    // The name stands under the top bar, which keeps clear of a phone's notch: so does it.
    GameObject* belowBar = Box("StartSafeArea", &start->transform, Fill, {0, 0}, {0, 0});
    belowBar->AddComponent<SafeArea>();
    GameObject* title = Box("GameTitle", &belowBar->transform, Top, {0, -200}, {900, 210});
    AddImage(title, Panel, Rounded)->cornerRadius = 48;
    Label(&title->transform, "Threadlock", 140, Accent);
    GameObject* text = Box("TapToStartText", &start->transform, Bottom, {0, 210}, {720, 170});
    AddImage(text, Panel, Rounded)->cornerRadius = 85;
    AddText(text, "Tap to start", 96, White);
    auto* controller = start->AddComponent<TapToStartScreenController>();
    controller->uiEventSo = &SharedAssets::Get<UIEventSo>();
    controller->levelEventSo = &SharedAssets::Get<LevelEventSo>();
    controller->canvasGroup = startGroup;
    controller->tapToStartTxtRectTransform = &text->transform;
    controller->bounceScale = 1.12f;
    controller->bounceDuration = 0.6f;
    // The shop's button first: the calendar, opened, covers it as it covers the rest.
    Button* shop = BuildShopButton(&start->transform);
    BuildDailyCalendar(&start->transform);
    return shop;
}

// Over the start screen and the settings, clear of a phone's notch and home bar as the top bar
// is.
ThemeShopController* BuildShop(Transform* root, const GameContent& content, Button* openButton,
                               MoneyCounterController* counter) {
    GameObject* shopArea = Box("ShopSafeArea", root, Fill, {0, 0}, {0, 0});
    shopArea->AddComponent<SafeArea>();
    ThemeShopController* shop = BuildThemeShop(&shopArea->transform, content, openButton);
    BuildSpentTag(&shop->transform(), counter);
    shop->moneyCounter = counter->GetComponent<RectTransform>();
    shop->liftTo = shopArea->GetComponent<RectTransform>();
    return shop;
}

void BuildCover(Transform* root) {
    GameObject* cover = Box("SceneTransition", root, Fill, {0, 0}, {0, 0});
    auto* coverGroup = cover->AddComponent<CanvasGroup>();
    AddImage(cover, {0.06f, 0.07f, 0.12f, 1})->raycastTarget = true;
    cover->transform.SetLocalScale({0, 0, 0});  // placed hidden
    coverGroup->alpha = 0;
    cover->AddComponent<SceneTransition>()->canvasGroup = coverGroup;
}

// A screen of its own over the whole level, opaque: nothing of the board shows through, and
// nothing under it takes a press.
GameObject* OpaqueScreen(const std::string& name, Transform* root, const std::string& title) {
    GameObject* screen = Box(name, root, Fill, {0, 0}, {0, 0});
    AddImage(screen, Backdrop)->raycastTarget = true;
    Label(&Box("Title", &screen->transform, Center, {0, 640}, {1000, 160})->transform, title, 104,
          Accent);
    return screen;
}

PauseController* BuildPausePanel(Transform* root, const Hud& hud) {
    GameObject* panel = OpaqueScreen("PausePanel", root, "Paused");
    Text* levelNote = Label(
        &Box("LevelNote", &panel->transform, Center, {0, 510}, {1000, 80})->transform, "", 56);
    Text* timeNote =
        Label(&Box("TimeNote", &panel->transform, Center, {0, 430}, {1000, 70})->transform, "", 44,
              Caption);
    auto resume =
        MakeButton("Resume", &panel->transform, Center, {0, 200}, {660, 170}, Go, "Resume", 72);
    auto restart = MakeButton("Restart", &panel->transform, Center, {0, -20}, {560, 130}, Quiet,
                              "Restart level", 52);
    auto settings = MakeButton("Settings", &panel->transform, Center, {0, -190}, {560, 130}, Quiet,
                               "Settings", 52);
    auto home = MakeButton("Home", &panel->transform, Center, {0, -360}, {560, 130}, Quiet,
                           PauseController::HomeText, 52);
    auto* pause = panel->AddComponent<PauseController>();
    pause->levelEventSo = &SharedAssets::Get<LevelEventSo>();
    pause->uiEventSo = &SharedAssets::Get<UIEventSo>();
    pause->powerUpEventSo = &SharedAssets::Get<PowerUpEventSo>();
    pause->dailyEventSo = &SharedAssets::Get<DailyEventSo>();
    pause->pauseButton = hud.pause;
    pause->resumeButton = resume.button;
    pause->restartButton = restart.button;
    pause->settingsButton = settings.button;
    pause->homeButton = home.button;
    pause->homeTxt = home.label;
    pause->levelTxt = hud.levelTxt;
    pause->timer = hud.timer;
    pause->levelNoteTxt = levelNote;
    pause->timeNoteTxt = timeNote;
    return pause;
}

// The settings' entries stand in one column from the top, each the width of the column, in
// the order they are added; a new entry (the shop's, after the privacy choices) is one more
// call here.
class SettingsColumn {
public:
    static constexpr float Width = 860;
    static constexpr float Gap = 26;
    explicit SettingsColumn(Transform* panel) : _panel(panel) {}

    // A row with its name on the left and an on/off switch on the right; a caption under the
    // name says what off means. Returns the switch.
    Button* Switch(const std::string& name, const std::string& text, const std::string& caption) {
        const float height = caption.empty() ? 140.0f : 176.0f;
        GameObject* row = Place(name + "Row", height);
        AddImage(row, Panel, Rounded);
        const float lift = caption.empty() ? 0.0f : 24.0f;
        AddText(Box("Name", &row->transform, Fill, {-100, lift}, {-300, -40}), text, 56)
            ->alignment = TextAlignment::MiddleLeft;
        if (!caption.empty())
            AddText(Box("Caption", &row->transform, Fill, {-100, -46}, {-300, -110}), caption, 36,
                    Caption)
                ->alignment = TextAlignment::MiddleLeft;
        auto toggle =
            MakeButton(name + "Switch", &row->transform, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
                       {-26, 0}, {210, 104}, Go, SettingsController::OnText, 52);
        return toggle.button;
    }
    // A plain button the width of the column.
    ButtonParts Action(const std::string& name, const std::string& text) {
        GameObject* slot = Place(name + "Row", 130);
        return MakeButton(name, &slot->transform, Fill, {0, 0}, {0, 0}, Quiet, text, 52);
    }
    // The rows, top first, for the settings to close up over those a device does not offer.
    const std::vector<RectTransform*>& Rows() const { return _rows; }

    static constexpr float Top = 500;  // under the title

private:
    GameObject* Place(const std::string& name, float height) {
        GameObject* slot = Box(name, _panel, Center, {0, _top - 0.5f * height}, {Width, height});
        _top -= height + Gap;
        _rows.push_back(slot->GetComponent<RectTransform>());
        return slot;
    }
    Transform* _panel;
    float _top = Top;
    std::vector<RectTransform*> _rows;
};

SettingsController* BuildSettingsPanel(Transform* root, Button* gear, PauseController* pause) {
    GameObject* panel = OpaqueScreen("SettingsPanel", root, "Settings");
    SettingsColumn column(&panel->transform);
    auto* settings = panel->AddComponent<SettingsController>();
    settings->uiEventSo = &SharedAssets::Get<UIEventSo>();
    settings->onColor = Go;
    settings->offColor = Quiet;
    settings->settingsButton = gear;
    settings->pauseController = pause;
    settings->soundButton = column.Switch("Sound", "Sound", "");
    settings->hapticButton = column.Switch("Vibration", "Vibration", "");
    settings->timerButton = column.Switch("Timer", "Timer", "Off: no countdown, no time-up");
    const ButtonParts privacy = column.Action("Privacy", SettingsController::PrivacyText);
    settings->privacyButton = privacy.button;
    settings->privacyTxt = privacy.label;
    settings->adEventSo = &SharedAssets::Get<AdEventSo>();
    settings->shopButton = column.Action("Shop", "Theme shop").button;
    settings->quitButton = column.Action("Quit", "Quit game").button;
    settings->entries = column.Rows();
    settings->entriesTop = SettingsColumn::Top;
    settings->entriesGap = SettingsColumn::Gap;
    auto done =
        MakeButton("Done", &panel->transform, Center, {0, -690}, {560, 150}, Go, "Done", 64);
    settings->closeButton = done.button;
    pause->settingsController = settings;
    return settings;
}

}  // namespace

void BuildLevelUI(const GameContent& content, const LevelManager& levels) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* root = &canvasObject->transform;
    // What the player reads and presses at the screen's edges stays clear of a phone's notch
    // and home bar; the hand, the screens and the cover take the whole screen.
    GameObject* safe = Box("SafeArea", root, Fill, {0, 0}, {0, 0});
    safe->AddComponent<SafeArea>();
    const Hud hud = BuildHud(&safe->transform);
    BuildPowerUps(&safe->transform);
    BuildLevelTip(&safe->transform, levels);
    BuildBannerAndToast(&safe->transform);
    BuildTutorialHand(root);
    BuildTimerPopUp(root);
    auto [win, winContent, winTitle] = BuildWinScreen(root);
    LevelFailScreenController* lose = BuildLoseScreen(root, winTitle);
    auto* router = GameObject::Create("UIController")->AddComponent<UIController>();
    router->levelEventSo = &SharedAssets::Get<LevelEventSo>();
    router->levelCompletedScreen = win;
    router->levelFailScreenController = lose;
    Button* shopButton = BuildStartScreen(root);
    // Over the start screen: the settings open there before the first level starts.
    PauseController* pause = BuildPausePanel(root, hud);
    SettingsController* settings = BuildSettingsPanel(root, hud.gear, pause);
    settings->themeShop = BuildShop(root, content, shopButton, hud.money);
    BuildCover(root);
}
