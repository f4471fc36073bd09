// The puzzle of the day through the game: the calendar on the start screen, the day's board,
// its one payout, the stored level left alone, and the device's date moved back and forward.
#include <string>
#include <vector>

#include "Levels/DailyPuzzle.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Core/Today.h"
#include "Platform/Services/LocalAnalytics.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Scripts/Data/DailyPuzzleData.h"
#include "Scripts/Managers/DailyPuzzleManager.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "Scripts/UI/DailyCalendarController.h"
#include "Scripts/UI/DailyPuzzleController.h"
#include "Scripts/UI/LevelCompletedScreen.h"
#include "Scripts/UI/LevelFailScreenController.h"
#include "Scripts/UI/LevelNumberController.h"
#include "Scripts/UI/LevelTipController.h"
#include "Scripts/UI/PauseController.h"
#include "Scripts/UI/TapToStartScreenController.h"
#include "Scripts/UI/ThemeShopController.h"
#include "Scripts/UI/Timer/GameTimerController.h"
#include "Scripts/UI/Timer/TimerPopUp.h"
#include "Scripts/UI/TutorialHandController.h"
#include "tests/Flow/GameFixture.h"

namespace {
std::vector<std::string>* g_progressions = nullptr;

// The analytics' progression events, "start Daily 2027-01-04".
struct Progressions {
    std::vector<std::string> lines;
    Progressions() {
        g_progressions = &lines;
        LocalAnalytics::SetListener([](const nlohmann::ordered_json& e) {
            if (g_progressions && e.value("type", "") == "progression")
                g_progressions->push_back(e["status"].get<std::string>() + " " +
                                          e["p1"].get<std::string>() + " " +
                                          e["p2"].get<std::string>());
        });
    }
    ~Progressions() { g_progressions = nullptr; }
};

// Two moves and a third solve it: 3 screws, 1 spare.
LevelDataSo Easy(const std::string& name) {
    return GameFixture::MakeLevel(name, {{0, 0, 0, 1}, {1, 1, 1, 0}, {}}, 1, 60);
}

class DailyFixture : public GameFixture {
public:
    DailyCalendarController* Calendar() { return Find<DailyCalendarController>(); }

    void OpenCalendar() {
        Click(Calendar()->dailyButton.Get());
        Seconds(0.3);
    }
    // Presses play and runs until the day's board is up and started. With a board given, that
    // one is played in place of the day's own (a quick one to win).
    void PlayToday(const LevelDataSo* board = nullptr) {
        if (board) {
            DailyPuzzleData& data = SharedAssets::Get<DailyPuzzleData>();
            data.level = *board;
            data.level->name = DailyPuzzleManager::LevelName(Today::Date());
            data.madeFor = Today::Date();
        }
        const int starts = events.Count("LevelEventSo.OnLevelStarted");
        Click(Calendar()->playButton.Get());
        for (int i = 0; i < 600 && events.Count("LevelEventSo.OnLevelStarted") == starts; ++i)
            Frames(1);
        Seconds(1.5);  // every nut has appeared
    }
    // Wins the quick board and takes the plain reward; runs until the start screen is back.
    void WinAndClaim() {
        Move(0, 2);
        Move(1, 0);
        Move(1, 2);
        Seconds(4.5);
        Click(Find<LevelCompletedScreen>()->standardButton.Get());
        BackToStart();
    }
    void BackToStart() {
        for (int i = 0; i < 600 && SceneManager::GetActiveSceneIndex() != 0; ++i) Frames(1);
        Frames(2);
        Seconds(1);
    }
    bool PlayUsable() { return Calendar()->playButton->interactable; }
    // The day was left (not won): the run is back on the start screen, its calendar open and
    // the day still to play.
    void ExpectLeftForTheCalendar() {
        EXPECT_EQ(events.Payloads("DailyEventSo.OnDailyPuzzleLeft"),
                  std::vector<std::string>{"20270104"});
        BackToStart();
        EXPECT_FALSE(DailyPuzzleManager::IsActive());
        EXPECT_TRUE(Calendar()->IsOpen());
        EXPECT_TRUE(PlayUsable());
    }
    std::string Streak() { return Calendar()->streakTxt->text; }
};
}  // namespace

TEST_F(DailyFixture, TheDaysOwnBoardIsPlayedFromTheCalendarCountsAsDailyAndPaysOnce) {
    Progressions analytics;
    Boot({Easy("A"), Easy("B")});  // a career's first level: no countdown for it, but for the day's
    Frames(2);
    EXPECT_FALSE(Calendar()->IsOpen());
    OpenCalendar();
    EXPECT_TRUE(Calendar()->IsOpen());
    EXPECT_EQ(events.Count("DailyEventSo.OnCalendarOpened"), 1);
    EXPECT_EQ(Calendar()->monthTxt->text, "January 2027");
    EXPECT_EQ(Streak(), "Start a streak today");
    Tap(540, 1700);  // on the calendar's shade: the start screen stays
    Frames(30);
    EXPECT_EQ(events.Count("UIEventSo.OnTapToStartClicked"), 0);
    // The start screen's shop button lies under the open calendar: a press there is the
    // calendar's, and the shop stays shut.
    ThemeShopController* shop = Find<ThemeShopController>();
    ASSERT_NE(shop, nullptr);
    Click(shop->openButton.Get());
    Frames(30);
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_TRUE(Calendar()->IsOpen());

    PlayToday();
    EXPECT_EQ(events.Payloads("DailyEventSo.OnDailyPuzzleStarted"),
              std::vector<std::string>{"20270104"});
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDataSelected:\"Daily_2027-01-04\""), 1);
    // The board is the level library's for the date, as every player gets it.
    auto made = DailyPuzzle::Make(FixedToday);
    ASSERT_TRUE(made);
    ASSERT_EQ(ScrewController::Instance->allScrewList.size(), made->board.screws.size());
    for (const LevelBoardScrew& s : made->board.screws) {
        std::vector<int32_t> nuts;
        for (const SingleNut* n : Screw(s.id)->Nuts()) nuts.push_back(n->Level());
        EXPECT_EQ(nuts, s.nuts) << "screw " << s.id;
    }
    EXPECT_EQ(Find<LevelNumberController>()->levelTxt->text, "Daily");
    Seconds(0.2);
    EXPECT_TRUE(Find<GameTimerController>()->IsShown());
    // Nor does the first level's teaching come with it: no hand, no tip.
    EXPECT_EQ(Find<TutorialHandController>()->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(Find<LevelTipController>()->IsShown());
    EXPECT_EQ(analytics.lines, std::vector<std::string>{"start Daily 2027-01-04"});

    for (const LevelMove& move : made->solution.moves) Move(move.from, move.to);
    EXPECT_EQ(events.Payloads("DailyEventSo.OnDailyPuzzleSolved"),
              std::vector<std::string>{"20270104"});
    EXPECT_TRUE(DailyPuzzleManager::IsSolved(FixedToday));
    EXPECT_FALSE(DailyPuzzleManager::IsPaid(FixedToday));  // not until the coins go
    EXPECT_EQ(Find<DailyPuzzleController>()->winTitleTxt->text, "Daily solved!");
    Seconds(4.5);
    Click(Find<LevelCompletedScreen>()->standardButton.Get());
    // The coins go through the win screen's own way, and the day is paid in the same frame.
    ASSERT_EQ(events.Count("UIEventSo.OnMoneyAdded"), 1);
    EXPECT_EQ(events.FirstFrame("DailyEventSo.OnDailyPuzzlePaid"),
              events.FirstFrame("UIEventSo.OnMoneyAdded"));
    const int reward = std::stoi(events.Payloads("UIEventSo.OnMoneyAdded")[0]);
    BackToStart();
    EXPECT_EQ(PlayerPrefs::GetInt("Level", -1), -1);  // the main levels never moved on
    EXPECT_EQ(PlayerPrefs::GetFloat("Money"), static_cast<float>(reward));
    EXPECT_EQ(analytics.lines,
              (std::vector<std::string>{"start Daily 2027-01-04", "complete Daily 2027-01-04"}));

    // Back on the start screen with the main level behind it, the calendar open on the day.
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDataSelected:\"A\""), 2);
    EXPECT_TRUE(Find<TapToStartScreenController>()->gameObject()->ActiveSelf());
    ASSERT_TRUE(Calendar()->IsOpen());
    EXPECT_FALSE(PlayUsable());
    EXPECT_EQ(Streak(), "Streak: 1 day");
    EXPECT_FALSE(Calendar()->dailyButtonDot->enabled());
    Click(Calendar()->playButton.Get());
    Frames(30);
    EXPECT_EQ(events.Count("DailyEventSo.OnDailyPuzzleStarted"), 1);  // played once, paid once

    // The main level goes on from where it was, with its own name in the analytics.
    Click(Calendar()->closeButton.Get());
    EXPECT_EQ(events.Count("DailyEventSo.OnCalendarClosed"), 1);
    Tap(540, 900);
    UntilStarted();
    Seconds(0.5);
    EXPECT_EQ(analytics.lines.back(), "start Level 0");
    EXPECT_EQ(Find<LevelNumberController>()->levelTxt->text, "Level 1");
}

TEST_F(DailyFixture, MovingTheDateBackAndForwardPaysNoDayTwiceAndKeepsTheStreak) {
    const LevelDataSo quick = Easy("quick");
    Boot({Easy("A")}, 5);
    Frames(2);
    OpenCalendar();
    PlayToday(&quick);  // Monday the 4th
    WinAndClaim();
    ASSERT_TRUE(Calendar()->IsOpen());
    EXPECT_EQ(Streak(), "Streak: 1 day");

    // Back a day, with the calendar open: it follows, and that day is a day of its own.
    Today::Set({2027, 1, 3});
    Frames(1);
    EXPECT_EQ(Calendar()->ShownToday(), (CalendarDate{2027, 1, 3}));
    EXPECT_TRUE(PlayUsable());
    EXPECT_EQ(Streak(), "Start a streak today");
    PlayToday(&quick);
    WinAndClaim();
    EXPECT_EQ(Streak(), "Streak: 1 day");  // the 4th is ahead of the 3rd: it does not count

    // Forward to the 4th again: already paid, play does nothing, and the 3rd now joins it.
    Today::Set(FixedToday);
    Frames(1);
    EXPECT_FALSE(PlayUsable());
    Click(Calendar()->playButton.Get());
    Frames(30);
    EXPECT_EQ(events.Count("DailyEventSo.OnDailyPuzzleStarted"), 2);
    EXPECT_EQ(Streak(), "Streak: 2 days");

    // Far forward and a day solved there; back on the 5th the streak of the 3rd and 4th holds
    // and grows with the 5th; on the 9th it counts only the 9th.
    Today::Set({2027, 1, 9});
    Frames(1);
    EXPECT_EQ(Streak(), "Start a streak today");
    PlayToday(&quick);
    WinAndClaim();
    Today::Set({2027, 1, 5});
    Frames(1);
    EXPECT_EQ(Streak(), "Streak: 2 days");
    PlayToday(&quick);
    WinAndClaim();
    EXPECT_EQ(Streak(), "Streak: 3 days");
    Today::Set({2027, 1, 9});
    Frames(1);
    EXPECT_EQ(Streak(), "Streak: 1 day");

    // Four days played, four paid, each once; the stored level never moved.
    EXPECT_EQ(events.Payloads("DailyEventSo.OnDailyPuzzlePaid"),
              (std::vector<std::string>{"20270104", "20270103", "20270109", "20270105"}));
    EXPECT_EQ(events.Count("UIEventSo.OnMoneyAdded"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyPaid.2027-01"), (1 << 2) | (1 << 3) | (1 << 4) | (1 << 8));
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 5);
}

TEST_F(DailyFixture, ADayLostToTheClockIsRetriedOrLeftForTheCalendarButNeverSkipped) {
    Progressions analytics;
    Boot({Easy("A")}, 2);
    Frames(2);
    OpenCalendar();
    LevelDataSo slow = Easy("slow");
    slow.levelDuration = 3;
    PlayToday(&slow);
    Seconds(4);
    auto* popUp = Find<TimerPopUp>();
    Seconds(1);
    Click(popUp->noThxButton.Get());
    ASSERT_EQ(events.Count("LevelEventSo.OnLevelFailed"), 1);
    EXPECT_EQ(analytics.lines,
              (std::vector<std::string>{"start Daily 2027-01-04", "fail Daily 2027-01-04"}));
    Seconds(2.5);
    auto* lose = Find<LevelFailScreenController>();
    auto* daily = Find<DailyPuzzleController>();
    EXPECT_FALSE(lose->rewardedButton->gameObject()->ActiveSelf());  // no skip for a day
    EXPECT_EQ(lose->standardButton->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(daily->backButton->transform().LocalScale().x, 1.0f);

    // Try again: the same day's board once more, still the day's.
    Click(lose->standardButton.Get());
    EXPECT_FALSE(daily->backButton->interactable);  // one way out at a time
    for (int i = 0; i < 600 && events.Count("LevelEventSo.OnLevelStarted") < 2; ++i) Frames(1);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDataSelected:\"Daily_2027-01-04\""), 2);
    EXPECT_TRUE(DailyPuzzleManager::IsActive());

    // Lost again, and left: back to the calendar, nothing solved, nothing paid, level kept.
    Seconds(5);
    Click(Find<TimerPopUp>()->noThxButton.Get());
    ASSERT_EQ(events.Count("LevelEventSo.OnLevelFailed"), 2);
    Seconds(2.5);
    Click(Find<DailyPuzzleController>()->backButton.Get());
    ExpectLeftForTheCalendar();
    EXPECT_FALSE(DailyPuzzleManager::IsSolved(FixedToday));
    EXPECT_EQ(events.Count("UIEventSo.OnMoneyAdded"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelDataSelected:\"A\""), 2);
}

// Mid-level, the pause panel's way home leaves the day for its calendar as the lose screen's
// way back does, and counts no loss.
TEST_F(DailyFixture, ADayLeftFromItsPauseGoesBackToTheCalendarWithNoLossCounted) {
    Progressions analytics;
    Boot({Easy("A")}, 2);
    Frames(2);
    OpenCalendar();
    PlayToday();
    auto* pause = Find<PauseController>();
    Click(pause->pauseButton.Get());
    EXPECT_EQ(pause->homeTxt->text, PauseController::BackToCalendarText);
    Click(pause->homeButton.Get());
    ExpectLeftForTheCalendar();
    EXPECT_EQ(events.Count("LevelEventSo.OnLevelFailed"), 0);
    EXPECT_EQ(analytics.lines, std::vector<std::string>{"start Daily 2027-01-04"});
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
}
