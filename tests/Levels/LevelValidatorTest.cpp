// What `validate` fails and warns about.

#include <gtest/gtest.h>

#include "Scripts/Data/Level System/LevelValidator.h"

namespace {

// Builds a record from one (nuts, capacity) pair per screw, the last nut listed being the top one.
// Ids follow board order, and both derived-data calls run at the end, so a test that wants a
// mismatch has to edit the returned level afterwards.
LevelDataSo Level(std::vector<std::pair<std::vector<int32_t>, int32_t>> screws, int32_t spares) {
    LevelDataSo level;
    int32_t id = 0;
    for (auto& [nuts, capacity] : screws) {
        SingleScrewData s;
        s.id = id++;
        s.nutLevelList = nuts;
        s.maxCapacity = capacity;
        level.screwControllerData.allScrewDataList.push_back(s);
    }
    level.screwControllerData.emptyScrewCount = spares;
    level.ConvertLevelDataToColorData();
    level.CalculateLevelData();
    return level;
}

// Matches a fragment within a single line, so the tests pin the field and the fault but not the
// full wording or the order of the messages.
bool Mentions(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const auto& l : lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(LevelValidator, ColourCountsMustFillExactlyTheScrewsToComplete) {
    struct Case {
        const char* name;
        LevelDataSo level;
        bool sound;
    };
    // The screws to complete are the screw count less the spares. In the first case that is 4 - 1
    // = 3, and 8 Blues and 4 Reds fill them at capacity 4. In the third it is 2, but 5 Blues and 3
    // Reds fill only one.
    const Case cases[] = {
        {"two screws of Blue, one of Red",
         Level({{{0, 0, 1, 0}, 4}, {{1, 0, 0, 1}, 4}, {{0, 1, 0, 0}, 4}, {{}, 4}}, 1), true},
        {"mixed capacities: Blue fills 3 + 4, Red fills 4",
         Level({{{0, 0, 1}, 3}, {{1, 1, 0, 0}, 4}, {{0, 0, 0, 1}, 4}, {{}, 2}}, 1), true},
        {"Red is one nut short of a screw",
         Level({{{0, 0, 1, 0}, 4}, {{1, 1, 0, 0}, 4}, {{}, 4}}, 1), false},
        {"too few spares: three screws to fill, two colours of nuts",
         Level({{{0, 0, 1, 1}, 4}, {{1, 1, 0, 0}, 4}, {{}, 4}}, 0), false},
        {"too many spares: the count is reached with Red unsorted",
         Level({{{0, 0, 1, 1}, 4}, {{1, 1, 0, 0}, 4}, {{}, 4}}, 2), false},
    };
    for (const Case& c : cases) {
        const std::string problem = LevelValidator::ColourProblem(c.level.screwControllerData);
        EXPECT_EQ(problem.empty(), c.sound) << c.name << ": " << problem;
        LevelReport report = LevelValidator::Check(c.level, "level.json");
        // The same verdict has to come through the full check, and sound boards must not raise
        // this failure.
        EXPECT_EQ(Mentions(report.failures, "do not fill exactly"), !c.sound) << c.name;
    }
}

TEST(LevelValidator, FailuresAndWarningsNameTheFieldAtFault) {
    // Both screws are full with different colours on top, so no move exists. The zero duration is
    // a second, independent fault, and both must appear in one report.
    LevelDataSo stuck = Level({{{0, 1}, 2}, {{1, 0}, 2}}, 0);
    stuck.levelDuration = 0;
    LevelReport r = LevelValidator::Check(stuck, "stuck.json");
    EXPECT_TRUE(Mentions(r.failures, "stuck.json: not winnable")) << r.failures.size();
    EXPECT_TRUE(Mentions(r.failures, "stuck.json: levelDuration: 0 seconds"));

    // Two spares on two screws leave 2 - 2 = 0 to complete.
    LevelDataSo noTarget = Level({{{0, 0}, 2}, {{}, 2}}, 2);
    EXPECT_TRUE(Mentions(LevelValidator::Check(noTarget, "x.json").failures,
                         "emptyScrewCount: 2 spares leave no screw"));

    // Still winnable, as the lone Red can join the three and the Blues can move to the empty
    // screw. The oddities below must therefore come out as warnings and leave the report Ok.
    LevelDataSo odd = Level({{{0, 0, 0, 0}, 4}, {{1, 1, 1}, 4}, {{1}, 4}, {{}, 4}}, 2);
    odd.screwControllerData.allScrewDataList[2].id = 7;
    odd.screwControllerData.allScrewDataList[1].nutColors.pop_back();
    LevelReport w = LevelValidator::Check(odd, "odd.json");
    EXPECT_TRUE(w.Ok()) << w.failures[0];
    EXPECT_TRUE(Mentions(w.warnings, "allScrewDataList[0]: starts full of one colour"));
    EXPECT_TRUE(
        Mentions(w.warnings, "allScrewDataList[2].id: id 7 is not the screw's board index"));
    EXPECT_TRUE(Mentions(w.warnings, "allScrewDataList[1].nutColors: differs from nutLevelList"));
    EXPECT_TRUE(Mentions(w.warnings, "colour counts are stale"));
    // Capacity 4 stays within the 5 nuts that the tall board below exceeds.
    EXPECT_FALSE(Mentions(w.warnings, "maxCapacity"));

    LevelDataSo tall = Level({{{0, 0, 0, 1, 1, 1}, 6}, {{1, 1, 1, 0, 0, 0}, 6}, {{}, 6}}, 1);
    LevelReport t = LevelValidator::Check(tall, "tall.json");
    EXPECT_TRUE(t.Ok()) << t.failures[0];
    EXPECT_TRUE(Mentions(t.warnings, "allScrewDataList[0].maxCapacity: 6 is more than the 5 nuts"));
}

// The forgiving check adds its failures to the report it is given, so the plain check runs first
// and must pass.
TEST(LevelValidator, ALevelThatMustForgiveFailsOnEachLosingFirstMove) {
    // Of the three first moves onto the empty screw, the two Blues of screw 1 lose.
    LevelDataSo trap = Level({{{0, 1, 2}, 3}, {{1, 0, 0}, 3}, {{}, 3}, {{2, 1, 2}, 3}}, 1);
    LevelReport report = LevelValidator::Check(trap, "trap.json");
    ASSERT_TRUE(report.Ok()) << report.failures[0];
    LevelValidator::CheckForgiving(trap, report);
    // Exactly one failure shows that the other two first moves still lead to a win.
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_TRUE(Mentions(report.failures,
                         "trap.json: the first move screw 1 -> screw 2 leaves no way to win"))
        << report.failures[0];

    // With two empty screws the alternating colours can be peeled apart whichever top nut goes
    // first.
    LevelDataSo kind = Level({{{0, 1, 0, 1}, 4}, {{1, 0, 1, 0}, 4}, {{}, 4}, {{}, 4}}, 2);
    report = LevelValidator::Check(kind, "kind.json");
    LevelValidator::CheckForgiving(kind, report);
    EXPECT_TRUE(report.Ok()) << report.failures[0];
}
