// Which level tells which new idea, read from the level list: a table of small lists, and the
// shipped pack, whatever numbers its ideas land on.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Data/Level System/LevelDataFile.h"
#include "Scripts/Data/Level System/LevelIdeas.h"

namespace {
// A board of `screws` screws of one capacity in `rows` rows, the last screw empty unless
// `full`.
LevelDataSo Board(int screws, int rows, int capacity = 4, bool full = false) {
    LevelDataSo level;
    for (int i = 0; i < screws; ++i) {
        SingleScrewData s;
        s.id = i;
        s.maxCapacity = capacity;
        s.screwPosition = {static_cast<float>(i), 0, 2.0f * static_cast<float>(i % rows)};
        s.nutLevelList =
            (i + 1 == screws && !full) ? std::vector<int32_t>{} : std::vector<int32_t>{i % 6};
        level.screwControllerData.allScrewDataList.push_back(s);
    }
    return level;
}

bool AllButFirst(int level) {
    return level != 0;
}
bool Never(int) {
    return false;
}

// The idea told at every level of the list, "-" for none.
std::vector<std::string> Told(const std::vector<LevelDataSo>& levels,
                              LevelIdeas::CountdownRule rule) {
    static const std::map<LevelIdea, std::string> names = {{LevelIdea::Countdown, "countdown"},
                                                           {LevelIdea::TwoRows, "rows"},
                                                           {LevelIdea::NoEmptyScrew, "full"},
                                                           {LevelIdea::TallerScrew, "taller"}};
    std::vector<const LevelDataSo*> list;
    for (const LevelDataSo& l : levels) list.push_back(&l);
    std::vector<std::string> out;
    for (int k = 0; k <= static_cast<int>(levels.size()); ++k) {
        const std::optional<LevelIdea> idea = LevelIdeas::ToldAt(k, list, rule);
        out.push_back(idea ? names.at(*idea) : "-");
    }
    return out;
}
}  // namespace

TEST(LevelIdeas, EachIdeaIsToldOnceAtTheFirstLevelThatHasItOneALevel) {
    const struct {
        std::string what;
        std::vector<LevelDataSo> levels;
        LevelIdeas::CountdownRule rule;
        std::vector<std::string> told;  // per level, and one past the end
    } cases[] = {
        {"one idea a level",
         {Board(3, 1), Board(3, 1), Board(6, 2), Board(5, 1, 4, true), Board(5, 1, 5),
          Board(6, 2, 5, true)},
         &AllButFirst,
         {"-", "countdown", "rows", "full", "taller", "-", "-"}},
        // The countdown and a second row come together: the countdown first, the rows at the
        // next level that has them; a level with nothing new between says nothing.
        {"two at once",
         {Board(3, 1), Board(6, 2), Board(3, 1), Board(6, 2, 4, true), Board(6, 2, 4, true)},
         &AllButFirst,
         {"-", "countdown", "-", "rows", "full", "-"}},
        // What the first level shows is no news; shorter screws are not taller ones.
        {"known from the first level",
         {Board(6, 2, 5, true), Board(6, 2, 5, true), Board(6, 2, 3), Board(6, 2, 5)},
         &Never,
         {"-", "-", "-", "-", "-"}},
        {"taller than the first level's, not than the last",
         {Board(3, 1, 4), Board(3, 1, 3), Board(3, 1, 4), Board(3, 1, 5)},
         &Never,
         {"-", "-", "-", "taller", "-"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Told(c.levels, c.rule), c.told) << c.what;
}

TEST(LevelIdeas, TheShippedPackTellsEveryIdeaOnceEarlyOn) {
    auto pack =
        LevelDataFile::LoadPack(std::filesystem::path(THREADLOCK_SOURCE_DIR) / "Assets" / "Levels");
    ASSERT_TRUE(pack) << pack.Error();
    std::vector<const LevelDataSo*> list;
    for (const LevelDataSo& l : pack.Value().levelDatas) list.push_back(&l);
    std::map<LevelIdea, std::vector<int>> at;
    for (int k = 0; k < static_cast<int>(list.size()); ++k)
        if (auto idea = LevelIdeas::ToldAt(k, list, &AllButFirst)) at[*idea].push_back(k);
    for (LevelIdea idea : {LevelIdea::Countdown, LevelIdea::TwoRows, LevelIdea::NoEmptyScrew,
                           LevelIdea::TallerScrew}) {
        ASSERT_EQ(at[idea].size(), 1u) << static_cast<int>(idea);
        // The teaching levels bring their ideas in the first few dozen.
        EXPECT_LT(at[idea][0], 30) << static_cast<int>(idea);
    }
}
