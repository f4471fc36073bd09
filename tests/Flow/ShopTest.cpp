// The theme shop played through the real frame loop: opened from the start screen and from the
// settings, a purchase spent on the counter and reported, and the look worn from the next board.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Render/DrawList.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Services/LocalAnalytics.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/UIInput.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "Scripts/UI/LevelCompletedScreen.h"
#include "Scripts/UI/MoneyCounterController.h"
#include "Scripts/UI/PauseController.h"
#include "Scripts/UI/SettingsController.h"
#include "Scripts/UI/ThemeCard.h"
#include "Scripts/UI/ThemeShopController.h"
#include "tests/Flow/GameFixture.h"

namespace {
std::vector<std::string>* g_analytics = nullptr;

class ShopTest : public GameFixture {
public:
    std::vector<std::string> analytics;

    void SetUp() override {
        GameFixture::SetUp();
        g_analytics = &analytics;
        LocalAnalytics::SetListener(
            [](const nlohmann::ordered_json& e) { g_analytics->push_back(e.dump()); });
    }
    void TearDown() override {
        g_analytics = nullptr;
        GameFixture::TearDown();
    }

    ThemeShopController* Shop() { return Find<ThemeShopController>(); }
    ThemeCard* Card(ThemeId id) {
        for (const auto& card : Shop()->cards)
            if (card->theme == id) return card.Get();
        return nullptr;
    }
    // Plays the level in play to its end and takes the plain reward: the next board comes.
    void WinAndGoOn() {
        Move(0, 2);
        Move(1, 0);
        Move(2, 1);
        Seconds(4);
        Click(Find<LevelCompletedScreen>()->standardButton.Get());
        Seconds(5);
    }
    static LevelDataSo Level() { return MakeLevel("A", {{0, 0, 0, 1}, {1, 1, 1, 0}, {}}, 1, 60); }
    const Material* PlateMaterial() {
        GameObject* plate = World::Find("Plate");
        return plate ? plate->GetComponent<MeshRenderer>()->material : nullptr;
    }
};
}  // namespace

TEST_F(ShopTest, OpensFromTheStartScreenWithoutStartingTheLevelAndShowsWhatCoinsBuy) {
    PlayerPrefs::SetFloat("Money", 5000);
    Boot({Level()});
    Frames(2);
    ThemeShopController* shop = Shop();
    ASSERT_NE(shop, nullptr);
    Click(shop->openButton.Get());
    Seconds(0.5);
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_EQ(events.Count("ShopEventSo.OnShopOpened"), 1);
    // A press on the page, beside its title, is the shop's, not a wish to start.
    const Rect page =
        shop->transform().Children()[0]->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    Tap(page.min.x + 20, page.Max().y - 20);
    Seconds(0.5);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelStarted"), 0);

    // Today's look is on; what 5,000 coins reach can be bought, the rest shows its price, out of
    // use.
    struct Expect {
        ThemeId id;
        bool buttonShown, usable;
        const char* label;
    } expected[] = {
        {ThemeId::Classic, false, false, ""},       {ThemeId::Candy, true, true, "4,000"},
        {ThemeId::Anodized, true, false, "10,000"}, {ThemeId::Slate, false, false, ""},
        {ThemeId::Walnut, true, false, "6,000"},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(std::string(ThemeTable::Get(e.id).key));
        ThemeCard* card = Card(e.id);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->button->gameObject()->ActiveSelf(), e.buttonShown);
        EXPECT_EQ(card->inUseMark->gameObject()->ActiveSelf(), !e.buttonShown);
        if (e.buttonShown) {
            EXPECT_EQ(card->button->IsUsable(), e.usable);
            EXPECT_EQ(card->buttonTxt->text, e.label);
        }
    }
    Click(Card(ThemeId::Anodized)->button.Get());  // out of use: nothing happens
    EXPECT_EQ(events.Count("ShopEventSo.OnThemeBought"), 0);

    Click(shop->closeButton.Get());
    Seconds(0.5);
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_EQ(events.Count("ShopEventSo.OnShopClosed"), 1);
    TapToStart();
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelStarted"), 1);
}

TEST_F(ShopTest, APurchaseIsSpentOnTheCounterReportedAndWornFromTheNextBoard) {
    PlayerPrefs::SetFloat("Money", 5000);
    Boot({Level()});
    Frames(2);
    ThemeShopController* shop = Shop();
    auto* counter = Find<MoneyCounterController>();
    Click(shop->openButton.Get());
    Seconds(0.5);
    const auto before = events.entries.size();
    Click(Card(ThemeId::Candy)->button.Get());

    EXPECT_EQ(PlayerPrefs::GetFloat("Money"), 1000.0f);
    std::vector<std::string> raised;
    for (auto i = before; i < events.entries.size(); ++i) raised.push_back(events.entries[i].what);
    const std::string candy = R"({"theme":"candy","kind":"NutSet","price":4000})";
    EXPECT_EQ(raised, (std::vector<std::string>{"ShopEventSo.OnThemeBought:" + candy,
                                                "UIEventSo.OnMoneySpent:4000",
                                                "ShopEventSo.OnThemeChosen:" + candy}));
    EXPECT_EQ(analytics.back(),
              R"({"type":"design","eventId":"Shop:Purchase:NutSet:candy","value":4000.0})");
    // The card now says so, and what the rest of the balance can't reach is out of use.
    EXPECT_TRUE(Card(ThemeId::Candy)->inUseMark->gameObject()->ActiveSelf());
    EXPECT_TRUE(Card(ThemeId::Classic)->button->IsUsable());
    EXPECT_EQ(Card(ThemeId::Classic)->buttonTxt->text, "Use");

    // The label counts down from the old balance to the new one, and never back up.
    std::vector<std::string> shown{counter->moneyTxt->text};
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        if (shown.back() != counter->moneyTxt->text) shown.push_back(counter->moneyTxt->text);
    }
    EXPECT_GE(shown.size(), 10u);
    EXPECT_EQ(shown.front(), "5.00K");
    EXPECT_EQ(shown.back(), "1.00K");
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LT(std::stod(shown[i]), std::stod(shown[i - 1]));
    EXPECT_EQ(counter->spentTxt->text, "-4,000");

    // This board was built before the purchase and keeps today's look; the next one wears it.
    Click(shop->closeButton.Get());
    Seconds(0.5);
    TapToStart();
    const NutMaterialSo* today = &content->assets->NutSet(0);
    EXPECT_EQ(Screw(0)->Nuts()[0]->nutMaterialSo, today);
    WinAndGoOn();
    ASSERT_EQ(events.Count("LevelEventSo.OnLevelDataSelected"), 2);
    UntilStarted();
    Seconds(1.5);
    EXPECT_EQ(Screw(0)->Nuts()[0]->nutMaterialSo, &content->assets->NutSet(1));
    EXPECT_EQ(PlateMaterial(), &content->assets->BoardLook(0).plate);
}

TEST_F(ShopTest, ABoardBringsItsPlateScrewsAndBackdropAndUseGoesBackToOneBought) {
    PlayerPrefs::SetFloat("Money", 20000);
    PlayerPrefs::SetInt("NutSetsOwned", 0b10);
    PlayerPrefs::SetInt("NutSet", 1);
    Boot({Level()});
    Frames(2);
    ThemeShopController* shop = Shop();
    Click(shop->openButton.Get());
    Seconds(0.5);
    Click(shop->boardsTabButton.Get());
    EXPECT_EQ(shop->Tab(), ThemeKind::Board);
    EXPECT_FALSE(shop->nutsPage->gameObject()->ActiveSelf());
    Click(Card(ThemeId::Felt)->button.Get());
    EXPECT_EQ(PlayerPrefs::GetFloat("Money"), 5000.0f);
    Click(shop->nutsTabButton.Get());
    Click(Card(ThemeId::Classic)->button.Get());  // "Use": no coins change hands
    EXPECT_EQ(PlayerPrefs::GetFloat("Money"), 5000.0f);
    EXPECT_EQ(events.Payloads("ShopEventSo.OnThemeChosen").back(),
              R"({"theme":"classic","kind":"NutSet","price":0})");
    EXPECT_EQ(events.Count("UIEventSo.OnMoneySpent"), 1);
    Click(shop->closeButton.Get());
    Seconds(0.5);
    TapToStart();
    WinAndGoOn();
    UntilStarted();
    Seconds(1.5);
    const BoardLookSo& felt = content->assets->BoardLook(2);
    EXPECT_EQ(PlateMaterial(), &felt.plate);
    EXPECT_EQ(Screw(2)->GetComponent<MeshRenderer>()->material, &felt.screw);
    EXPECT_EQ(DrawList::BackdropTop(), felt.backdropTop);
    EXPECT_EQ(DrawList::BackdropBottom(), felt.backdropBottom);
    EXPECT_EQ(Screw(0)->Nuts()[0]->nutMaterialSo, &content->assets->NutSet(0));
}

// From the settings of a level under way, the shop opens over them: the top bar's gear is out
// of reach under the page but the money counter is drawn over it, for the spend to show (at once:
// nothing moves under the pause); closed, the shop leaves the settings open and the counter back
// in its place in the top bar.
TEST_F(ShopTest, FromTheSettingsOfALevelTheShopOpensOverThemWithTheCounterInView) {
    PlayerPrefs::SetFloat("Money", 5000);
    Boot({Level()});
    TapToStart();
    ThemeShopController* shop = Shop();
    auto* settings = Find<SettingsController>();
    auto* pause = Find<PauseController>();
    Transform& counter = Find<MoneyCounterController>()->transform();
    Transform* home = counter.Parent();
    const int place = counter.SiblingIndex();
    auto drawnAt = [](const Transform& t) {
        int at = -1, i = 0;
        Canvas::WalkAll([&](const CanvasNode& n) {
            if (n.gameObject == t.gameObject()) at = i;
            ++i;
        });
        return at;
    };
    Button* gear = settings->settingsButton.Get();
    Click(gear);
    ASSERT_TRUE(settings->IsOpen());
    Click(settings->shopButton.Get());
    // The level stands still under its pause, so nothing fades: the page is there at once.
    ASSERT_TRUE(shop->IsOpen());
    EXPECT_EQ(shop->canvasGroup->alpha, 1.0f);
    EXPECT_GT(drawnAt(counter), drawnAt(settings->transform()));
    EXPECT_GT(drawnAt(counter), drawnAt(*shop->transform().Children()[0]));
    EXPECT_NE(UIInput::HitTest(*gear->CenterOnScreen()), gear);

    auto* money = Find<MoneyCounterController>();
    Click(Card(ThemeId::Candy)->button.Get());
    EXPECT_EQ(PlayerPrefs::GetFloat("Money"), 1000.0f);
    Seconds(0.5);
    EXPECT_EQ(money->moneyTxt->text, "1.00K") << "nothing counts under the pause: the new balance";
    EXPECT_EQ(money->spentTxt->text, "-4,000");
    EXPECT_EQ(money->spentGroup->alpha, 1.0f);
    Click(shop->closeButton.Get());
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_EQ(shop->transform().LocalScale().x, 0.0f) << "closed at once, the tag with it";
    EXPECT_TRUE(settings->IsOpen());
    EXPECT_EQ(counter.Parent(), home);
    EXPECT_EQ(counter.SiblingIndex(), place);
    EXPECT_LT(drawnAt(counter), drawnAt(settings->transform()));
    Click(settings->closeButton.Get());
    Click(pause->resumeButton.Get());
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelStarted"), 1);
    Seconds(2);
    EXPECT_EQ(money->spentGroup->alpha, 0.0f) << "the tag fades once the game runs again";
}
