/*
 * Checks how the player's stored values are read, added to and repaired, and which level record
 * the stored level number leads to. The first tests write raw values through PlayerPrefs, go
 * through PlayerPrefsManager, and look at the raw store or the log again. The LevelChoice fixture
 * then puts a LevelManager with two short lists on top of the same "Level" key, and asks it for a
 * record directly or lets the engine's frames announce one.
 */
#include <limits>

#include <gtest/gtest.h>

#include "Platform/App/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Scripts/Data/Level System/LevelDataSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/PlayerPrefsManager.h"

TEST(PlayerPrefsManager, DefaultsAndAddingWrites) {
    Engine engine;
    EXPECT_EQ(PlayerPrefsManager::GetLevel(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetMoneyCount(), 0.0f);
    EXPECT_TRUE(PlayerPrefsManager::GetHapticStatus());
    PlayerPrefsManager::SetLevel(1);
    // The second call brings the stored number to 2; a plain setter would leave it at 1.
    PlayerPrefsManager::SetLevel(1);
    PlayerPrefsManager::SetMoneyCount(5);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);  // it adds, it does not set
    EXPECT_EQ(PlayerPrefs::GetFloat("Money"), 5.0f);
    PlayerPrefsManager::SetHapticStatus(false);
    // The fallback of -1 tells a stored 0 from a key that is absent.
    EXPECT_EQ(PlayerPrefs::GetInt("HapticStatus", -1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("SoundStatus"));
    // Any stored switch other than 1 reads as off.
    PlayerPrefs::SetInt("HapticStatus", 2);
    EXPECT_FALSE(PlayerPrefsManager::GetHapticStatus());
    // The balance is a 32-bit float: above 2^24 a small addition is lost.
    PlayerPrefs::SetFloat("Money", 16777216.0f);
    // 16777217 lies halfway between the floats 16777216 and 16777218 and is rounded to the even
    // one, which is the old balance.
    PlayerPrefsManager::SetMoneyCount(1);
    EXPECT_EQ(PlayerPrefsManager::GetMoneyCount(), 16777216.0f);
}

// The player's three switches: on in a store without them, each under a key of its own (the
// reserved "SoundStatus" stays untouched), and any stored value but 1 reads as off.
TEST(PlayerPrefsManager, TheSwitchesReadOnWhenAbsentAndOnlyOneIsOn) {
    struct Switch {
        const char* key;
        bool (*get)();
        void (*set)(bool);
    };
    const Switch switches[] = {
        {"HapticStatus", &PlayerPrefsManager::GetHapticStatus,
         &PlayerPrefsManager::SetHapticStatus},
        {"SoundEffectsStatus", &PlayerPrefsManager::GetSoundEffectsStatus,
         &PlayerPrefsManager::SetSoundEffectsStatus},
        {"TimerStatus", &PlayerPrefsManager::GetTimerStatus, &PlayerPrefsManager::SetTimerStatus},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.key);
        // Each row gets a new engine, so its getter is first read with no value stored.
        Engine engine;
        EXPECT_TRUE(s.get());
        s.set(false);
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 0);
        EXPECT_FALSE(s.get());
        s.set(true);
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 1);
        // Both values would count as true if the number were simply turned into a bool.
        for (int stored : {2, -1}) {
            PlayerPrefs::SetInt(s.key, stored);
            EXPECT_FALSE(s.get()) << stored;
        }
        EXPECT_FALSE(PlayerPrefs::HasKey("SoundStatus"));
    }
}

TEST(PlayerPrefsManager, LevelNumberStopsAtTheEndsOfItsRangeWithAnErrorLine) {
    Engine engine;
    LogRecorder log;
    constexpr int32_t top = std::numeric_limits<int32_t>::max(),
                      bottom = std::numeric_limits<int32_t>::min();
    // Reaching the top exactly is no error, and top + top must be caught before the 32-bit sum
    // overflows. In the fourth row the lowest number reads as 0 and 0 + 1 gives 1; in the last, a
    // negative increment steps back from the top.
    const struct {
        int32_t stored;
        int increment;
        int32_t after;
        bool error;
    } cases[] = {{top - 1, 1, top, false},
                 {top, 1, top, true},
                 {top, top, top, true},
                 {bottom, 1, 1, false},  // a negative stored level reads as 0
                 {top, -1, top - 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " + " << c.increment);
        // Writes past the manager, since its SetLevel would add to the number left by the case
        // before.
        PlayerPrefs::SetInt("Level", c.stored);
        log.Clear();
        PlayerPrefsManager::SetLevel(c.increment);
        EXPECT_EQ(PlayerPrefsManager::GetLevel(), c.after);
        int errors = 0;
        // A negative stored level has an error line of its own, so only lines with this text are
        // counted.
        for (const auto& l : log.Lines())
            errors += l.level == LogLevel::Error &&
                      l.text.find("past the range of a level number") != std::string::npos;
        EXPECT_EQ(errors, c.error ? 1 : 0);
    }
}

// Values no run of the game stores (an edited file) read as 0, with one error line a run that
// names the key; the next write puts a good value back.
TEST(PlayerPrefsManager, ANegativeLevelOrMoneyThatIsNoNumberReadsAsZeroWithAnErrorLine) {
    Engine engine;
    LogRecorder log;
    PlayerPrefs::SetInt("Level", -7);
    PlayerPrefs::SetFloat("Money", std::numeric_limits<float>::quiet_NaN());
    // The repeated reads show that an error is logged once for a key and not once for a read:
    // three rounds leave two lines in all.
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(PlayerPrefsManager::GetLevel(), 0);
        EXPECT_EQ(PlayerPrefsManager::GetMoneyCount(), 0.0f);
    }
    EXPECT_TRUE(log.HasError(
        "The stored values: Level is -7, not a level number (0 or more); it reads as 0"));
    EXPECT_TRUE(log.HasError("The stored values: Money is nan, not an amount; it reads as 0"));
    EXPECT_EQ(log.Lines().size(), 2u);
    // The additions start from the 0 that was read and not from the bad value: -7 would give -6,
    // and NaN plus 30 would stay NaN.
    PlayerPrefsManager::SetLevel(1);
    PlayerPrefsManager::SetMoneyCount(30);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("Money"), 30.0f);
    // Infinity is a float that compares with other amounts, unlike NaN, but it is refused in the
    // same way.
    for (float odd :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        PlayerPrefs::SetFloat("Money", odd);
        EXPECT_EQ(PlayerPrefsManager::GetMoneyCount(), 0.0f);
    }
}

namespace {
// Keeps each announced record with the frame it came in, so a test can check both the time and the
// number of announcements.
struct Heard {
    std::vector<std::pair<int64_t, const LevelDataSo*>> picks;
    void OnSelected(const LevelDataSo* l) { picks.emplace_back(Time::frameCount(), l); }
};

// Gives each test an engine and a manager with five main and five secondary records, named after
// their list and index so that a failed check shows which one was picked.
class LevelChoice : public ::testing::Test {
protected:
    Engine engine;
    // The manager's lists hold pointers to these elements. Tests may shorten the manager's lists,
    // but resizing these vectors after SetUp could leave its pointers dangling.
    std::vector<LevelDataSo> main{5}, secondary{5};
    LevelManager* manager = nullptr;
    void SetUp() override {
        for (size_t i = 0; i < main.size(); ++i) main[i].name = "Main" + std::to_string(i);
        for (size_t i = 0; i < secondary.size(); ++i)
            secondary[i].name = "Secondary" + std::to_string(i);
        // The channel and both lists are filled in while the scope is still open.
        CreationScope scope;
        manager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        manager->levelEventSo = &SharedAssets::Get<LevelEventSo>();
        for (auto& l : main) manager->levelDatas.push_back(&l);
        for (auto& l : secondary) manager->secondaryLevelDatas.push_back(&l);
    }
    // Asks the manager straight away, without running a frame. A null record is given as "none".
    std::string Pick(int stored) {
        PlayerPrefs::SetInt("Level", stored);
        const LevelDataSo* l = manager->SelectLevelData();
        return l ? l->name : "none";
    }
};
}  // namespace

TEST_F(LevelChoice, MainThenSecondaryCyclingByTheMainListsLength) {
    // The first five numbers are indices into the main list. From 5 on, the remainder by 5 is the
    // index into the secondary list: 13 gives 3 and 1000 gives 0.
    const std::pair<int, const char*> cases[] = {
        {0, "Main0"},      {4, "Main4"},       {5, "Secondary0"},  {6, "Secondary1"},
        {9, "Secondary4"}, {10, "Secondary0"}, {13, "Secondary3"}, {1000, "Secondary0"}};
    for (auto [stored, expected] : cases) EXPECT_EQ(Pick(stored), expected) << stored;
}

TEST_F(LevelChoice, NegativeLevelAndShortSecondaryListNeverReadOutsideAList) {
    LogRecorder log;
    EXPECT_EQ(Pick(-3), "Main0");
    EXPECT_TRUE(log.Contains("Level is -3, not a level number (0 or more); it reads as 0"));
    manager->secondaryLevelDatas.resize(2);
    // The index is still worked out by the main list's length, 8 mod 5 = 3, and only then brought
    // into the shorter list, which gives 1.
    EXPECT_EQ(Pick(5 + 3), "Secondary1");  // index 3 is missing: 3 mod 2
    EXPECT_TRUE(log.Contains("missing"));
    manager->secondaryLevelDatas.clear();
    // With no secondary record left, the main list is used again: 7 mod 5 = 2.
    EXPECT_EQ(Pick(7), "Main2");
    manager->levelDatas.clear();
    EXPECT_EQ(Pick(0), "none");
    EXPECT_TRUE(log.Contains("No main level"));
}

TEST_F(LevelChoice, TheRecordIsAnnouncedInTheSecondFrameOnce) {
    Heard heard;
    // Declared after heard, which it points to, so it is destroyed first.
    const Subscription selected =
        SharedAssets::Get<LevelEventSo>().OnLevelDataSelected.Subscribe<&Heard::OnSelected>(&heard);
    PlayerPrefs::SetInt("Level", 2);
    engine.RunFrames(5);
    // Five frames leave room for a second announcement to show up. The assertion stops the test
    // before an empty list is indexed.
    ASSERT_EQ(heard.picks.size(), 1u);
    EXPECT_EQ(heard.picks[0].first, 2);
    EXPECT_EQ(heard.picks[0].second, &main[2]);
}
