// Every text the player reads stands out from what is under it by a contrast of at least
// 4.5:1 (WCAG's relative luminance), on every screen the game shows and in every state its
// colours change with (the lit meter field, the countdown's warning, the shop's cards), and on
// the simulated services' panels.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Platform/App/ServiceOverlay.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SavedFiles.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasNode.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Scripts/Data/AdEventSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/NutSymbols.h"
#include "Scripts/UI/LevelTipController.h"
#include "Scripts/UI/PauseController.h"
#include "Scripts/UI/SettingsController.h"
#include "Scripts/UI/ThemeShopController.h"
#include "Scripts/UI/Timer/GameTimerController.h"
#include "Scripts/UI/Timer/TimerPopUp.h"
#include "tests/Flow/GameFixture.h"

namespace {
constexpr double Needed = 4.5;
// A nut's symbol drawn as a glyph (the shop's swatches) is a shape to tell apart, not words to
// read: WCAG's 3:1 for graphics (1.4.11), as on the nuts themselves.
constexpr double NeededForAShape = 3.0;
bool IsSymbol(const std::string& text) {
    for (int pattern = 1; pattern <= NutSymbols::Count; ++pattern)
        if (text == NutSymbols::Glyph(pattern)) return true;
    return false;
}

double Channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(glm::vec3 c) {
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}
double Contrast(glm::vec3 a, glm::vec3 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
glm::vec3 Over(glm::vec4 top, glm::vec3 under) {
    return glm::vec3(top) * top.a + under * (1.0f - top.a);
}

TEST(Contrast, MatchesTheWcagFigures) {
    EXPECT_NEAR(Contrast({1, 1, 1}, {0, 0, 0}), 21.0, 1e-9);
    EXPECT_NEAR(Contrast({1, 1, 1}, {1, 1, 1}), 1.0, 1e-9);
    // #767676 on white, the lightest grey that passes.
    EXPECT_NEAR(Contrast(glm::vec3(118 / 255.0f), {1, 1, 1}), 4.54, 0.01);
}

// The simulated advertisements and the consent form draw their texts on surfaces of their own.
TEST(Contrast, TheServicePanelsTextsAreLegible) {
    using C = ServiceOverlay::Colors;
    const struct {
        const char* what;
        glm::vec4 text, back;
    } pairs[] = {
        {"banner", C::BannerText, C::BannerBack},
        {"advertisement title", C::AdTitle, C::AdBack},
        {"advertisement countdown", C::AdCountdown, C::AdBack},
        {"advertisement kind", C::AdKind, C::AdBack},
        {"advertisement tag", C::AdTagText, C::AdTagBack},
        {"close", C::CloseText, C::CloseBack},
        {"consent title", C::ConsentTitle, C::ConsentCard},
        {"consent text", C::ConsentBody, C::ConsentCard},
        {"accept", C::AcceptText, C::AcceptBack},
        {"decline", C::DeclineText, C::DeclineBack},
    };
    for (const auto& p : pairs) EXPECT_GE(Contrast(p.text, p.back), Needed) << p.what;
    // Opaque, so the game under them never changes what they look like.
    for (glm::vec4 surface : {C::AdBack, C::ConsentBack}) EXPECT_EQ(surface.a, 1.0f);
}

// What the canvases draw now, in draw order.
struct Drawn {
    std::string name;
    Rect rect;
    glm::vec4 color;
    const Text* text = nullptr;
};
std::vector<Drawn> DrawnNow() {
    std::vector<Drawn> out;
    Canvas::WalkAll([&](const CanvasNode& node) {
        if (!node.placement || node.alpha <= 0) return;
        const Rect rect = node.placement->ScreenRect();
        const std::string& name = node.gameObject->name;
        // Only plain and rounded images are surfaces; the other shapes are small marks.
        if (const Image* image = node.image;
            image && (image->shape == QuadShape::Rect || image->shape == QuadShape::Rounded))
            out.push_back({name, rect, image->color * glm::vec4(1, 1, 1, node.alpha)});
        if (const Text* text = node.text; text && !text->text.empty())
            out.push_back({name, rect, text->color * glm::vec4(1, 1, 1, node.alpha), text});
    });
    return out;
}

// Checks each text that is fully shown and not behind a screen (an image over half the screen
// or more, drawn over its middle): its contrast with the surfaces drawn under its middle, laid
// over the darkest and the lightest board or backdrop that could be behind them, with any
// smaller image drawn over it (a highlight) laid over both. Returns how many it checked.
int ExpectLegibleNow(const std::string& state) {
    const std::vector<Drawn> drawn = DrawnNow();
    const float screenArea = static_cast<float>(Screen::width() * Screen::height());
    int checked = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& t = drawn[i];
        if (!t.text || t.color.a < 0.99f) continue;
        const Vector2 middle = t.rect.min + t.rect.size * 0.5f;
        std::vector<glm::vec4> over;
        bool behindAScreen = false;
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            if (drawn[j].text || !drawn[j].rect.Contains(middle)) continue;
            behindAScreen |= drawn[j].rect.size.x * drawn[j].rect.size.y >= 0.5f * screenArea;
            over.push_back(drawn[j].color);
        }
        if (behindAScreen) continue;
        ++checked;
        for (glm::vec3 behind : {glm::vec3(0), glm::vec3(1)}) {
            glm::vec3 back = behind;
            for (size_t j = 0; j < i; ++j)
                if (!drawn[j].text && drawn[j].rect.Contains(middle))
                    back = Over(drawn[j].color, back);
            glm::vec3 ink = Over(t.color, back);
            for (glm::vec4 c : over) ink = Over(c, ink), back = Over(c, back);
            EXPECT_GE(Contrast(ink, back), IsSymbol(t.text->text) ? NeededForAShape : Needed)
                << state << ": \"" << t.text->text << "\" (" << t.name << ") on "
                << fmt::format("({:.2f}, {:.2f}, {:.2f})", back.r, back.g, back.b);
        }
    }
    return checked;
}

LevelDataSo Level(int duration) {
    return GameFixture::MakeLevel("A", {{0, 0, 0, 1}, {1, 1, 1, 0}, {}}, 1, duration);
}
}  // namespace

TEST_F(GameFixture, EveryTextOnTheStartPlayAndTimeUpScreensIsLegible) {
    Boot({Level(14)}, 3);
    SavedFiles::SavingFailed("the device's storage is full");  // the notice over it all
    Frames(30);
    EXPECT_GE(ExpectLegibleNow("start screen"), 3);  // the title, the call to start, the notice
    TapToStart();
    SharedAssets::Get<AdEventSo>().InvokeRewardedAdNotReady();  // a toast
    Seconds(0.5);
    EXPECT_GE(ExpectLegibleNow("in play"), 7);
    auto* timer = Find<GameTimerController>();
    for (int i = 0; i < 60 * 30 && !timer->IsWarning(); ++i) Frames(1);
    ASSERT_TRUE(timer->IsWarning());
    Seconds(0.5);
    EXPECT_GE(ExpectLegibleNow("the last seconds"), 5);
    auto* popUp = Find<TimerPopUp>();
    for (int i = 0; i < 60 * 30 && !popUp->IsOpen(); ++i) Frames(1);
    Seconds(1);
    EXPECT_GE(ExpectLegibleNow("time up"), 4);
    Click(popUp->noThxButton.Get());
    Seconds(2);
    EXPECT_GE(ExpectLegibleNow("out of time"), 3);
}

// The meter's fields light one after another while the arrow sweeps: every field, lit and not,
// is read at some point.
TEST_F(GameFixture, TheWinScreenAndEveryFieldOfTheMeterLitOrNotAreLegible) {
    Boot({Level(60)}, 1);
    TapToStart();
    Move(0, 2);
    Move(1, 0);
    Move(2, 1);
    ASSERT_GE(events.Count("LevelEventSo.OnLevelCompleted"), 1);
    Seconds(4);
    for (int sample = 0; sample < 30; ++sample) {
        EXPECT_GE(ExpectLegibleNow(fmt::format("win screen, sample {}", sample)), 10);
        Frames(9);
    }
}

// The shop's cards on both tabs, a card's every state (in use, to use, to buy, out of reach) and
// the amount a purchase took, over the shop's page.
TEST_F(GameFixture, EveryTextOfTheShopIsLegible) {
    PlayerPrefs::SetFloat("Money", 9000);
    Boot({Level(60)}, 0);
    Frames(2);
    auto* shop = Find<ThemeShopController>();
    ASSERT_NE(shop, nullptr);
    Click(shop->openButton.Get());
    Seconds(0.5);
    EXPECT_GE(ExpectLegibleNow("the shop's nut sets"), 12);
    Click(shop->ItemButton(ThemeId::Candy));
    Seconds(0.3);
    EXPECT_GE(ExpectLegibleNow("a purchase"), 13);
    Click(shop->boardsTabButton.Get());
    Seconds(0.5);
    EXPECT_GE(ExpectLegibleNow("the shop's boards"), 12);
}

// A level's tip (here the first countdown's) over the board, with everything else in play.
TEST_F(GameFixture, ALevelsTipIsLegible) {
    Boot({Level(60), Level(60)}, 1);
    TapToStart();
    ASSERT_GT(Find<LevelTipController>()->canvasGroup->alpha, 0.99f);
    EXPECT_GE(ExpectLegibleNow("a level's tip"), 7);
}

// The pause panel, and the settings over it with each switch shown on, then off.
TEST_F(GameFixture, ThePausePanelAndTheSettingsWithTheirSwitchesOnAndOffAreLegible) {
    Boot({Level(60)}, 2);
    TapToStart();
    auto* pause = Find<PauseController>();
    Click(pause->pauseButton.Get());
    EXPECT_GE(ExpectLegibleNow("paused"), 7);  // title, level, time, four buttons
    auto* settings = Find<SettingsController>();
    Click(pause->settingsButton.Get());
    ASSERT_TRUE(settings->IsOpen());
    EXPECT_GE(ExpectLegibleNow("settings, switches on"), 9);
    for (Button* b :
         {settings->soundButton.Get(), settings->hapticButton.Get(), settings->timerButton.Get()})
        if (b->gameObject()->ActiveInHierarchy()) Click(b);
    ASSERT_FALSE(settings->ShowsTimerOn());
    EXPECT_GE(ExpectLegibleNow("settings, switches off"), 9);
}
