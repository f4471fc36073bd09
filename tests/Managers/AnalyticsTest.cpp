#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "Platform/Core/World.h"
#include "Platform/Services/RuntimePlatform.h"
#include "Platform/Store/KeyValueStore.h"
#include "Platform/Store/PlayerPrefs.h"
#include "tests/Managers/ServicesHarness.h"
#include "tests/Support/FileSizeLimit.h"

// GameAnalyticManager starts in frame 1 and, one frame later (frame 2), starts the SDK and
// subscribes.

namespace {
std::vector<std::string>* g_events = nullptr;

// Records every event handed to the analytics SDK as its fields' values joined by commas.
struct EventLines {
    std::vector<std::string> lines;
    EventLines() {
        g_events = &lines;
        LocalAnalytics::SetListener([](const nlohmann::ordered_json& e) {
            std::string line;
            for (auto& v : e) line += (line.empty() ? "" : ",") + v.get<std::string>();
            g_events->push_back(line);
        });
    }
    ~EventLines() { g_events = nullptr; }
};

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}
}  // namespace

TEST(GameAnalyticManager, ReportsEachLevelEventWithTheStoredNumberFromTheSecondFrame) {
    ServicesHarness h;
    EventLines events;
    h.MakeAnalyticManager();
    h.RunTo(1);
    h.levelEvents.InvokeOnLevelStarted();  // before it subscribes: not reported
    EXPECT_FALSE(Services::Analytics().IsInitializeRequested());
    h.RunTo(2);
    EXPECT_TRUE(Services::Analytics().IsInitializeRequested());
    // A fresh install sends the text 0 for the first level, and the number is never shifted.
    h.levelEvents.InvokeOnLevelStarted();
    h.levelEvents.InvokeOnLevelCompleted(250);
    PlayerPrefs::SetInt("Level", 7);
    h.levelEvents.InvokeOnLevelStarted();
    h.levelEvents.InvokeOnLevelFailed();
    const std::vector<std::string> expected = {
        "progression,start,Level,0", "progression,complete,Level,0", "progression,start,Level,7",
        "progression,fail,Level,7"};
    EXPECT_EQ(events.lines, expected);
}

TEST(GameAnalyticManager, TheRewardedAdEventsOfTheScreensAndPowerUps) {
    ServicesHarness h;
    EventLines events;
    for (auto* p : {&GameAnalyticManager::TimerAddTime, &GameAnalyticManager::RestartPowerUp,
                    &GameAnalyticManager::RollbackPowerUp, &GameAnalyticManager::HintPowerUp,
                    &GameAnalyticManager::ScrewPowerUp, &GameAnalyticManager::RewardedMultiplier,
                    &GameAnalyticManager::RewardedRestartLevel})
        GameAnalyticManager::SendRewardedAdEvent(*p);
    const std::vector<std::string> expected = {
        "ad,reward_received,rewarded_video,timer_add_time,PowerUp",
        "ad,reward_received,rewarded_video,restart_powerup,PowerUp",
        "ad,reward_received,rewarded_video,rollback_powerup,PowerUp",
        "ad,reward_received,rewarded_video,hint_powerup,PowerUp",
        "ad,reward_received,rewarded_video,screw_powerup,PowerUp",
        "ad,reward_received,rewarded_video,rewarded_multiplier,LevelCompletedScreen",
        "ad,reward_received,rewarded_video,rewarded_restart_level,LevelFailScreen",
    };
    EXPECT_EQ(events.lines, expected);
}

TEST(GameAnalyticManager, OnIOSEveryTrackingAnswerStartsTheSdk) {
    for (auto answer :
         {TrackingAuthorizationStatus::NotDetermined, TrackingAuthorizationStatus::Restricted,
          TrackingAuthorizationStatus::Denied, TrackingAuthorizationStatus::Authorized}) {
        SCOPED_TRACE(std::string(TrackingAuthorizationStatusName(answer)));
        ServicesHarness h;
        EventLines events;
        ASSERT_TRUE(RuntimePlatform::Set(PlatformKind::IOS));
        h.Analytics().Config().trackingAnswer = answer;
        h.MakeAnalyticManager();
        h.RunTo(2);
        EXPECT_EQ(h.Analytics().TrackingRequestCount(), 1);
        EXPECT_FALSE(Services::Analytics().IsInitializeRequested());  // waits for the answer
        h.RunTo(3);
        EXPECT_TRUE(Services::Analytics().IsInitializeRequested());
        h.levelEvents.InvokeOnLevelStarted();
        EXPECT_EQ(events.lines, std::vector<std::string>{"progression,start,Level,0"});
        EXPECT_FALSE(RuntimePlatform::Set(PlatformKind::Android));  // too late once frames run
        EXPECT_TRUE(RuntimePlatform::IsIOS());
    }
    ServicesHarness other;  // elsewhere: no tracking request, started at once
    other.MakeAnalyticManager();
    other.RunTo(2);
    EXPECT_EQ(other.Analytics().TrackingRequestCount(), 0);
    EXPECT_TRUE(Services::Analytics().IsInitializeRequested());
}

TEST(GameAnalyticManager, ASecondServiceRemovesItselfAndNeverSubscribes) {
    ServicesHarness h;
    EventLines events;
    GameAnalyticManager* first = h.MakeAnalyticManager();
    h.MakeAnalyticManager("GameAnalyticManager copy");
    h.RunTo(3);
    EXPECT_EQ(GameAnalyticManager::Instance.Get(), first);
    EXPECT_EQ(World::Find("GameAnalyticManager copy"), nullptr);
    EXPECT_TRUE(first->gameObject()->SurvivesLoads());
    h.levelEvents.InvokeOnLevelStarted();
    EXPECT_EQ(events.lines.size(), 1u);
}

TEST(LocalAnalytics, TheFileHoldsEveryEventHandedOverAfterANormalQuit) {
    for (bool byDestruction : {false, true}) {
        SCOPED_TRACE(byDestruction ? "engine destroyed" : "engine quit");
        TempDir dir;
        const auto file = dir.path / std::string(Services::AnalyticsFileName);
        std::ofstream(file) << "{\"t\":1.0,\"fra";  // a run cut short left half a line
        int sent = 0;
        {
            ServicesHarness h({.dataDir = dir.path});
            h.MakeAnalyticManager();
            h.RunTo(2);
            for (int frame = 0; frame < 200; ++frame) {
                for (int i = 0; i < frame % 7; ++i, ++sent) {
                    PlayerPrefs::SetInt("Level", sent);
                    h.levelEvents.InvokeOnLevelStarted();
                }
                h.engine.RunFrame();
            }
            // The last frame's events haven't gone to the writer yet: the quit must take them.
            for (int i = 0; i < 5; ++i, ++sent) {
                PlayerPrefs::SetInt("Level", sent);
                h.levelEvents.InvokeOnLevelStarted();
            }
            if (!byDestruction) {
                h.engine.Quit();
                auto lines = ReadLines(file);
                EXPECT_EQ(lines.size(), static_cast<size_t>(sent) + 1);
            }
        }
        auto lines = ReadLines(file);
        ASSERT_EQ(lines.size(), static_cast<size_t>(sent) + 1);
        EXPECT_TRUE(lines[0].is_discarded());
        for (int i = 0; i < sent; ++i) {
            ASSERT_EQ(lines[i + 1].value("p2", ""), std::to_string(i));
            EXPECT_EQ(lines[i + 1]["type"], "progression");
            EXPECT_EQ(lines[i + 1]["status"], "start");
        }
    }
}

TEST(LocalAnalytics, AnUnwritableFileIsReportedOnceAndItsEventsAreKept) {
    TempDir dir;
    const auto file = dir.path / std::string(Services::AnalyticsFileName);
    std::filesystem::create_directories(file);  // a folder where the file should be
    ServicesHarness h({.dataDir = dir.path});
    for (int i = 0; i < 3; ++i) {
        GameAnalyticManager::SendRewardedAdEvent(GameAnalyticManager::TimerAddTime);
        h.engine.RunFrame();
    }
    EXPECT_FALSE(h.Analytics().Flush());
    int errors = 0;
    for (auto& l : h.log.Lines())
        errors += l.level == LogLevel::Error &&
                  l.text.rfind("Analytics file " + file.string() + " can't be written", 0) == 0;
    EXPECT_EQ(errors, 1);
    // The game goes on, and once the file can be written nothing handed over is missing.
    std::filesystem::remove(file);
    GameAnalyticManager::SendRewardedAdEvent(GameAnalyticManager::RollbackPowerUp);
    h.engine.RunFrame();
    EXPECT_TRUE(h.Analytics().Flush());
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3]["network"], "rollback_powerup");
}

namespace {
// Each line is a whole event (nothing of a failed write), and the levels run 0, 1, 2... in
// the order they were handed over.
void ExpectWholeLinesInOrder(const std::filesystem::path& file, int count) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(text.empty() || text.back() == '\n') << "a half line at the end";
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_FALSE(lines[i].is_discarded()) << "line " << i;
        ASSERT_EQ(lines[i].value("p2", ""), std::to_string(i)) << "line " << i;
    }
}
}  // namespace

// A disk that fills up part way through a write and frees up later: while it is full the
// file holds only whole lines, and afterwards every event, once, in order.
TEST(LocalAnalytics, AfterASpellOfFailedWritesTheFileHoldsWholeLinesInOrder) {
    TempDir dir;
    const auto file = dir.path / std::string(Services::AnalyticsFileName);
    ServicesHarness h({.dataDir = dir.path});
    h.MakeAnalyticManager();
    h.RunTo(2);
    int sent = 0;
    auto play = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            for (int i = 0; i < 1 + frame % 4; ++i, ++sent) {
                PlayerPrefs::SetInt("Level", sent);
                h.levelEvents.InvokeOnLevelStarted();
            }
            h.engine.RunFrame();
        }
    };
    play(5);
    ASSERT_TRUE(h.Analytics().Flush());
    const auto before = std::filesystem::file_size(file);
    {
        FileSizeLimit full(before + 1000);  // room for a few lines, then a write cut short
        play(60);
        EXPECT_FALSE(h.Analytics().Flush());
        const auto lines = ReadLines(file);
        EXPECT_GT(lines.size(), 0u);
        EXPECT_LT(lines.size(), static_cast<size_t>(sent));
        ExpectWholeLinesInOrder(file, static_cast<int>(lines.size()));
    }
    play(20);
    ASSERT_TRUE(h.Analytics().Flush());
    ExpectWholeLinesInOrder(file, sent);
    int errors = 0;
    for (auto& l : h.log.Lines())
        errors += l.level == LogLevel::Error && l.text.find("Analytics file") == 0;
    EXPECT_EQ(errors, 1);
}

// On a disk with little room left the analytics file stops growing, and saved progress is
// written all the same; once there is room, the events follow, in order.
TEST(LocalAnalytics, ANearlyFullDiskStopsTheLogAndNeverTheStore) {
    TempDir dir;
    const auto file = dir.path / std::string(Services::AnalyticsFileName);
    KeyValueStore store;
    {
        ServicesHarness h({.dataDir = dir.path});
        ASSERT_EQ(store.Open(dir.path), KeyValueStore::OpenStatus::Created);
        PlayerPrefs::Use(&store);
        // More room kept free than any disk has.
        h.Analytics().Config().keepFreeBytes = uint64_t{1} << 62;
        h.MakeAnalyticManager();
        h.RunTo(2);
        for (int i = 0; i < 5; ++i) {
            PlayerPrefs::SetInt("Level", i);
            h.levelEvents.InvokeOnLevelStarted();
            h.engine.RunFrame();
            ASSERT_TRUE(store.Flush());  // each level saved while the log waits
        }
        EXPECT_FALSE(h.Analytics().Flush());
        EXPECT_FALSE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0);
        EXPECT_TRUE(h.HasErrorStartingWith("Analytics file " + file.string() +
                                           " can't be written (the disk is nearly full"));
        h.Analytics().Config().keepFreeBytes = 0;
        EXPECT_TRUE(h.Analytics().Flush());
        ExpectWholeLinesInOrder(file, 5);
        PlayerPrefs::Use(nullptr);
    }
    store.Close();
    KeyValueStore next;
    ASSERT_EQ(next.Open(dir.path), KeyValueStore::OpenStatus::Loaded);
    EXPECT_EQ(next.GetInt("Level"), 4);
}

// The log is bounded, as the SDK it stands in for sends its events and forgets them: past the
// bound the oldest whole lines go first, and the first line counts every event dropped, across
// rewrites and across runs; what stays is the newest events, in order, none lost uncounted.
TEST(LocalAnalytics, TheFileKeepsWithinItsBoundDroppingTheOldestAndCountingThem) {
    TempDir dir;
    const auto file = dir.path / std::string(Services::AnalyticsFileName);
    constexpr uint64_t Bound = 4096;
    int sent = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the first run" : "the next run, on the same file");
        ServicesHarness h({.dataDir = dir.path});
        h.Analytics().Config().maxFileBytes = Bound;
        h.MakeAnalyticManager();
        h.RunTo(2);
        for (int frame = 0; frame < 120; ++frame, ++sent) {
            PlayerPrefs::SetInt("Level", sent);
            h.levelEvents.InvokeOnLevelStarted();
            h.engine.RunFrame();
            std::error_code absent;  // (the writer may not have begun it yet)
            const uintmax_t size = std::filesystem::file_size(file, absent);
            ASSERT_LE(absent ? 0 : size, Bound) << "after event " << sent;
        }
        ASSERT_TRUE(h.Analytics().Flush());
        const auto lines = ReadLines(file);
        ASSERT_GE(lines.size(), 2u);
        ASSERT_EQ(lines[0].value("type", ""), "dropped");
        const int dropped = lines[0].value("events", -1);
        EXPECT_EQ(dropped + static_cast<int>(lines.size()) - 1, sent);
        for (size_t i = 1; i < lines.size(); ++i)
            ASSERT_EQ(lines[i].value("p2", ""), std::to_string(dropped + static_cast<int>(i) - 1));
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    }
}
