// The puzzle of the day: one board per date, the same on every run and every build (the page
// checks the same boards, tests/Web/page.cjs), proved winnable, harder through the week.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Levels/DailyPuzzle.h"
#include "Scripts/Data/Level System/LevelRecordBoard.h"
#include "Scripts/Data/Level System/LevelValidator.h"

namespace {
// The boards every build must make: blocks of "@ YYYY-MM-DD" and the day's Describe().
const std::string GoldenFile = std::string(THREADLOCK_SOURCE_DIR) + "/tests/Levels/DailyBoards.txt";

struct Golden {
    std::string date;
    std::string text;
};

std::vector<Golden> ReadGolden() {
    std::ifstream in(GoldenFile);
    std::vector<Golden> days;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("@ ", 0) == 0)
            days.push_back({line.substr(2), ""});
        else if (!days.empty() && !line.empty())
            days.back().text += line + "\n";
    }
    return days;
}

std::string Made(const CalendarDate& date) {
    std::string error;
    auto made = DailyPuzzle::Make(date, &error);
    return made ? DailyPuzzle::Describe(*made) : "error: " + error + "\n";
}
}  // namespace

TEST(DailyPuzzle, EachDateMakesTheBoardItAlwaysHad) {
    const std::vector<Golden> days = ReadGolden();
    ASSERT_GE(days.size(), 7u) << GoldenFile;
    std::string actual =
        "# The puzzle of the day on these dates, as DailyPuzzle::Describe writes it.\n";
    bool same = true;
    for (const Golden& day : days) {
        auto date = CalendarDate::Parse(day.date);
        ASSERT_TRUE(date) << day.date;
        const std::string made = Made(*date);
        EXPECT_EQ(made, day.text) << day.date;
        same = same && made == day.text;
        actual += "\n@ " + day.date + "\n" + made;
    }
    // What the boards are now, to look at and copy over when the change was meant.
    if (!same) std::ofstream("DailyBoards.txt") << actual;
    // Nothing of one making is left over for the next: the first date again, after the rest.
    EXPECT_EQ(Made(*CalendarDate::Parse(days[0].date)), days[0].text);
}

TEST(DailyPuzzle, EveryDayIsWonByItsOwnSolutionAndPassesTheLevelChecks) {
    const CalendarDate first{2027, 3, 1};
    for (int d = 0; d < 7; ++d) {
        const CalendarDate date = first.AddDays(d);
        std::string error;
        auto made = DailyPuzzle::Make(date, &error);
        ASSERT_TRUE(made) << date.ToString() << ": " << error;
        ASSERT_EQ(made->solution.status, SolveStatus::Winnable) << date.ToString();
        LevelBoard board = made->board;
        for (LevelMove move : made->solution.moves) ASSERT_TRUE(board.ApplyById(move));
        EXPECT_TRUE(board.IsWon()) << date.ToString();
        const LevelReport report =
            LevelValidator::Check(LevelRecordBoard::ToRecord(*made), "daily");
        EXPECT_TRUE(report.Ok()) << date.ToString() << ": " << report.failures[0];
        EXPECT_EQ(made->board.screws.size(),
                  static_cast<size_t>(DailyPuzzle::PlanFor(date.Weekday()).size.screws));
    }
}

TEST(DailyPuzzle, EveryWeekClimbsFromMondayToSunday) {
    CalendarDate monday{2027, 5, 3};
    ASSERT_EQ(monday.Weekday(), 0);
    for (int week = 0; week < 3; ++week, monday = monday.AddDays(7)) {
        std::vector<int64_t> scores;
        for (int d : {0, 2, 6}) {
            auto made = DailyPuzzle::Make(monday.AddDays(d));
            ASSERT_TRUE(made);
            scores.push_back(DailyPuzzle::Score(made->analysis));
        }
        EXPECT_LT(scores[0], scores[1]) << "Monday and Wednesday of " << monday.ToString();
        EXPECT_LT(scores[1], scores[2]) << "Wednesday and Sunday of " << monday.ToString();
    }
}

TEST(DailyPuzzle, ADateThatIsNoDayMakesNothingAndSaysSo) {
    std::string error;
    EXPECT_FALSE(DailyPuzzle::Make({2027, 2, 29}, &error));
    EXPECT_EQ(error, "2027-2-29 is not a date");
}
