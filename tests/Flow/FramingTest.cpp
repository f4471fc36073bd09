// The camera frames the board in play between the top bar and the power-up panel, on every
// screen shape a phone, a tablet or a desktop window gives, for boards small and large.
#include <algorithm>
#include <string>
#include <vector>

#include "Platform/App/ServiceOverlay.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/World.h"
#include "Platform/Input/Camera.h"
#include "Platform/UI/RectTransform.h"
#include "Scenes/BoardMeshes.h"
#include "Scenes/GameAssets.h"
#include "Scripts/PowerUps/AddScrewPowerUp.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "tests/Flow/GameFixture.h"

namespace {

// A board of `count` screws in rows of at most `perRow`, one unit apart across and 1.6 deep.
LevelDataSo Rows(int count, int perRow) {
    std::vector<std::vector<int>> stacks(static_cast<size_t>(count));
    for (int i = 0; i + 1 < count; ++i)
        stacks[static_cast<size_t>(i)] = {i % 3, i % 3, i % 3, i % 3};
    LevelDataSo level = GameFixture::MakeLevel("Rows", stacks, 1, 120);
    const int rows = (count + perRow - 1) / perRow;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, inRow = std::min(perRow, count - row * perRow);
        auto& d = level.screwControllerData.allScrewDataList[static_cast<size_t>(i)];
        d.screwPosition = {static_cast<float>(i % perRow) - 0.5f * static_cast<float>(inRow - 1), 0,
                           0.8f * static_cast<float>(rows - 1) - 1.6f * static_cast<float>(row)};
    }
    return level;
}

struct Box2 {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

Rect RectOf(const std::string& name) {
    for (GameObject* o : World::AllObjects())
        if (o->name == name && o->GetComponent<RectTransform>())
            return o->GetComponent<RectTransform>()->ScreenRect();
    ADD_FAILURE() << "no " << name;
    return {};
}

enum class Board { ShippedSmallest, ShippedLargest, RowOfSeven, FourteenInThreeRows };

LevelDataSo MakeBoard(Board board) {
    if (board == Board::RowOfSeven) return Rows(7, 7);
    if (board == Board::FourteenInThreeRows) return Rows(14, 5);
    std::string error;
    auto assets = GameAssets::Load(std::string(THREADLOCK_SOURCE_DIR) + "/Assets", {}, error);
    EXPECT_TRUE(assets) << error;
    if (!assets || assets->pack.levelDatas.empty()) return Rows(7, 7);
    const auto& records = assets->pack.levelDatas;
    auto fewer = [](const LevelDataSo& a, const LevelDataSo& b) {
        return a.screwControllerData.allScrewDataList.size() <
               b.screwControllerData.allScrewDataList.size();
    };
    return board == Board::ShippedSmallest
               ? *std::min_element(records.begin(), records.end(), fewer)
               : *std::max_element(records.begin(), records.end(), fewer);
}

}  // namespace

// The board's plate: its corners, in the world.
std::vector<Vector3> PlateCorners() {
    std::vector<Vector3> corners;
    for (GameObject* o : World::AllObjects()) {
        if (o->name != "Plate") continue;
        const Vector3 c = o->transform.Position(), half = 0.5f * o->transform.LocalScale();
        for (float dx : {-half.x, half.x})
            for (float dz : {-half.z, half.z}) corners.push_back(c + Vector3(dx, 0, dz));
    }
    EXPECT_EQ(corners.size(), 4u) << "no plate";
    return corners;
}

class FramingTest : public GameFixture {
public:
    // Where the camera shows the board: the screws at their tallest (from the foot, a nut
    // wide, up to the top of a nut hovering over each) and the plate under them, projected.
    Box2 BoardOnScreen() {
        Box2 box;
        Camera* camera = Camera::main();
        for (const Vector3& corner : PlateCorners()) {
            const Vector3 p = camera->WorldToScreenPoint(corner);
            box.Add(p.x, p.y);
        }
        const float r = BoardMeshes::NutRadius;
        for (SingleScrew* screw : ScrewController::Instance->allScrewList) {
            const Vector3 foot = screw->transform().Position();
            const float top =
                screw->NutSpawnPoint()->Position().y - foot.y + 0.5f * BoardMeshes::NutHeight;
            for (float dy : {0.0f, top})
                for (float dx : {-r, r})
                    for (float dz : {-r, r}) {
                        const Vector3 p = camera->WorldToScreenPoint(foot + Vector3(dx, dy, dz));
                        EXPECT_GT(p.z, 0);
                        box.Add(p.x, p.y);
                    }
        }
        return box;
    }

    // The board lies between the lowest part of the top bar and the top of the power-up panel
    // and the banner strip, inside the screen, and fills the tighter of its two directions.
    void ExpectFramed(const std::string& what) {
        const float w = static_cast<float>(Screen::width()),
                    h = static_cast<float>(Screen::height());
        float below = h;
        for (const char* name : {"Pause", "LevelNumber", "Timer", "MoneyCounter", "Gear"})
            below = std::min(below, RectOf(name).min.y);
        const float above = std::max(RectOf("PowerUpPanel").Max().y, RectOf("BannerArea").Max().y);
        const Box2 b = BoardOnScreen();
        EXPECT_GE(b.x0, 0) << what;
        EXPECT_LE(b.x1, w) << what;
        EXPECT_GE(b.y0, above) << what;
        EXPECT_LE(b.y1, below) << what;
        const float column = std::min(w, h * 1080.0f / 1920.0f);
        const float fill = std::max((b.x1 - b.x0) / column, (b.y1 - b.y0) / (below - above));
        EXPECT_GT(fill, 0.85f) << what << ": the board uses too little of the play area";
        EXPECT_NEAR(0.5f * (b.x0 + b.x1), 0.5f * w, 0.02f * w) << what << ": not centred";
    }
};

// One boot per board; every screen shape in turn on it, as a window being resized does.
class FramingOnEveryScreen : public FramingTest, public ::testing::WithParamInterface<Board> {};

TEST_P(FramingOnEveryScreen, TheBoardFillsThePlayArea) {
    Boot({MakeBoard(GetParam())});
    TapToStart();
    ASSERT_FALSE(ScrewController::Instance->allScrewList.empty());
    const struct {
        int w, h;
    } screens[] = {{1080, 1920}, {1080, 2340}, {1080, 2520}, {540, 960},
                   {1920, 1080}, {1200, 1200}, {2048, 1536}};
    for (const auto& s : screens) {
        Screen::Set(s.w, s.h, 440);
        Frames(2);
        ExpectFramed(std::to_string(s.w) + "x" + std::to_string(s.h));
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, FramingOnEveryScreen,
                         ::testing::Values(Board::ShippedSmallest, Board::ShippedLargest,
                                           Board::RowOfSeven, Board::FourteenInThreeRows));

// The framing is kept between frames, so a board laid out again (the level tool's edit mode:
// the same screws moved to another record's places) must be framed again rather than kept
// where the old layout stood.
TEST_F(FramingTest, ABoardLaidOutAgainIsFramedAgain) {
    Screen::Set(1080, 2340, 440);
    Boot({Rows(7, 7)});
    TapToStart();
    ExpectFramed("seven in a row");
    const LevelDataSo rows = Rows(7, 3);
    ScrewController* controller = ScrewController::Instance.Get();
    controller->levelDataSo = &rows;
    controller->InitScrewOnEditMode();
    Frames(2);
    ExpectFramed("the seven in three rows, laid out in their place");
}

TEST_F(FramingTest, APressAtAReframedScrewStillLiftsItsNut) {
    Screen::Set(1080, 2340, 440);
    Boot({Rows(14, 5)});
    TapToStart();
    PressScrew(0);
    EXPECT_NE(Screw(0)->SelectedNut(), nullptr);
}

// The board that grows by the extra screw is followed there: framed with the new screw and
// the plate, a rectangle now reaching past the screws of the shorter rows.
TEST_F(FramingTest, ABoardGrownByTheExtraScrewIsFramed) {
    Screen::Set(1080, 2340, 440);
    Boot({Rows(12, 4)});
    Ads({.rewarded = RewardedBehaviour::Watch, .loadSeconds = 0.1, .watchSeconds = 1});
    TapToStart();
    ExpectFramed("twelve in rows of four");
    Click(Find<AddScrewPowerUp>()->addScrewButton.Get());
    Seconds(3);
    ASSERT_EQ(ScrewController::Instance->allScrewList.size(), 13u);
    ExpectFramed("twelve in rows of four, and one more");
}

// A phone's notch, rounded corners and home bar (the screen's safe insets): the top bar, the
// power-ups, the banner strip and the board keep clear of them, upright and turned; the
// screens and the cover still fill the whole screen.
TEST_F(FramingTest, TheTopBarThePowerUpsTheBannerAndTheBoardKeepClearOfTheNotch) {
    Boot({Rows(12, 4)});
    TapToStart();
    Seconds(2);  // the banner has come in
    const struct {
        const char* what;
        int w, h;
        ScreenInsets insets;
    } phones[] = {{"upright", 1170, 2532, {.left = 0, .top = 141, .right = 0, .bottom = 102}},
                  {"turned", 2532, 1170, {.left = 141, .top = 0, .right = 141, .bottom = 63}}};
    for (const auto& phone : phones) {
        SCOPED_TRACE(phone.what);
        Screen::Set(phone.w, phone.h, 460);
        Screen::SetSafeInsets(phone.insets);
        Frames(2);
        const ScreenInsets& in = phone.insets;
        const float w = static_cast<float>(phone.w), h = static_cast<float>(phone.h);
        for (const char* name : {"Pause", "Gear", "LevelNumber", "Timer", "MoneyCounter",
                                 "LevelTip", "PowerUpPanel", "Undo", "AddScrew", "BannerArea"}) {
            const Rect r = RectOf(name);
            EXPECT_GE(r.min.x, in.left - 0.5f) << name;
            EXPECT_LE(r.Max().x, w - in.right + 0.5f) << name;
            EXPECT_GE(r.min.y, in.bottom - 0.5f) << name;
            EXPECT_LE(r.Max().y, h - in.top + 0.5f) << name;
        }
        EXPECT_NEAR(RectOf("BannerArea").min.y, in.bottom, 0.5f)
            << "the strip sits on the home bar";
        const Rect banner = ServiceOverlay::Current().banner;
        ASSERT_FALSE(banner.IsEmpty());
        EXPECT_NEAR(banner.min.y, in.bottom, 0.5f) << "the banner sits where its strip is";
        EXPECT_NEAR(banner.min.x, in.left, 0.5f);
        // (Measured shown: it is hidden at a scale of zero while the level plays.)
        Transform& coverObject = World::Find("SceneTransition")->transform;
        coverObject.SetLocalScale({1, 1, 1});
        const Rect cover = RectOf("SceneTransition");
        coverObject.SetLocalScale({0, 0, 0});
        EXPECT_NEAR(cover.min.y, 0, 0.5f) << "the cover fills the whole screen";
        EXPECT_NEAR(cover.Max().y, h, 0.5f);
        EXPECT_NEAR(cover.min.x, 0, 0.5f);
        EXPECT_NEAR(cover.Max().x, w, 0.5f);
        const Box2 b = BoardOnScreen();
        EXPECT_GE(b.x0, in.left);
        EXPECT_LE(b.x1, w - in.right);
        EXPECT_GE(b.y0, std::max(RectOf("PowerUpPanel").Max().y, RectOf("BannerArea").Max().y));
        EXPECT_LE(b.y1, RectOf("Timer").min.y);
    }
}

// The start screen's daily puzzle button stands in the top bar, so it keeps clear of the notch
// as the bar does, level with it; the game's name stays below the bar.
TEST_F(FramingTest, TheDailyButtonStaysInTheTopBarClearOfTheNotch) {
    Boot({Rows(6, 3)});
    Frames(2);  // the start screen is up
    Screen::Set(1170, 2532, 460);
    Screen::SetSafeInsets({.left = 0, .top = 141, .right = 0, .bottom = 102});
    Frames(2);
    const Rect daily = RectOf("DailyButton"), level = RectOf("LevelNumber");
    EXPECT_LE(daily.Max().y, 2532 - 141 + 0.5f);
    EXPECT_NEAR(daily.Max().y, level.Max().y, 0.5f);
    EXPECT_NEAR(daily.min.y, level.min.y, 0.5f);
    EXPECT_GE(daily.min.x, level.Max().x) << "beside the level's number, not over it";
    EXPECT_LE(daily.Max().x, RectOf("MoneyCounter").min.x);
    EXPECT_LE(RectOf("GameTitle").Max().y, level.min.y) << "the name under the bar, not behind it";
}
