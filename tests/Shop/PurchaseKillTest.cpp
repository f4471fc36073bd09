// A purchase in the shop, killed at every store write of it and at random moments of its disk
// write, in a process of its own: whatever is on disk afterwards holds the coins and not the
// item, or the item and not the coins, never one without the other. As in the store's own kill
// test (tests/Store/StoreCrashTest.cpp), a killed process keeps what the kernel already has.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>

#include "Platform/App/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"
#include "Platform/Input/Input.h"
#include "Platform/Services/Services.h"
#include "Platform/Store/KeyValueStore.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Scenes/GameScenes.h"
#include "Scripts/UI/ThemeShopController.h"
#include "tests/Store/StoreFixture.h"

namespace {
namespace fs = std::filesystem;

constexpr float Balance = 5000;
constexpr int Price = 4000;  // the candy nut set

// Kill points: the store writes the purchase makes, in order, then the writer starting to put
// its snapshot on disk. killAt 0 kills at none of them: the child then tells the parent, through
// report, when the disk write starts, and the parent kills it a random while later.
[[noreturn]] void BuyCandy(const fs::path& dir, int killAt, int report) {
    std::atomic<int> points = 0;
    auto point = [&] {
        const int n = ++points;
        if (n == killAt) ::kill(::getpid(), SIGKILL);
        if (killAt == 0 && n == 4) {
            const char go = 1;
            if (::write(report, &go, 1) != 1) _exit(6);
        }
    };
    {
        KeyValueStore store;
        if (store.Open(dir) != KeyValueStore::OpenStatus::Loaded) _exit(3);
        Engine engine;
        Services::UseSimulated({});
        PlayerPrefs::Use(&store);
        std::string error;
        auto assets = GameAssets::Load(THREADLOCK_SOURCE_DIR "/Assets", "", error);
        if (!assets) _exit(4);
        auto content = RegisterGameScenes(engine, std::move(assets));
        engine.Boot(0);
        engine.RunFrames(150);  // the level is up and the consent form answered
        ThemeShopController* shop = nullptr;
        for (GameObject* o : World::AllObjects())
            if (auto* s = o->GetComponent<ThemeShopController>()) shop = s;
        auto click = [&](Button* b) {
            if (!b || !b->CenterOnScreen()) _exit(5);
            Input::InjectPress(*b->CenterOnScreen());
            engine.RunFrames(1);
        };
        if (!shop) _exit(5);
        click(shop->openButton.Get());
        engine.RunFrames(30);
        store.SetWriteListener([&](std::string_view, StoreValue) { point(); });
        store.SetBeforeWriteHook(point);
        click(shop->ItemButton(ThemeId::Candy));
        engine.RunFrames(120);  // the counter counts the spend down
        if (!store.Flush()) _exit(7);
        store.SetBeforeWriteHook(nullptr);
        PlayerPrefs::Use(nullptr);
    }
    _exit(0);
}

using PurchaseKillTest = StoreFolderTest;

TEST_F(PurchaseKillTest, AKilledPurchaseLeavesTheCoinsOrTheItemNeverOneWithoutTheOther) {
    std::mt19937 rng(20270103);
    int killedAtAPoint = 0;
    bool finished = false;
    // The kill points in turn until a purchase runs to its end, then random kills in its disk
    // write.
    for (int run = 1; run <= 16 && !HasFailure(); ++run) {
        const int killAt = finished ? 0 : run;
        SCOPED_TRACE(killAt ? "killed at point " + std::to_string(killAt)
                            : "killed in the disk write, run " + std::to_string(run));
        {
            fs::remove_all(dir);
            fs::create_directories(dir);
            KeyValueStore fresh;
            fresh.Open(dir);
            fresh.SetFloat("Money", Balance);
            ASSERT_TRUE(fresh.Flush());
        }
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            BuyCandy(dir, killAt, fds[1]);
        }
        ::close(fds[1]);
        if (killAt == 0) {
            char go = 0;
            if (::read(fds[0], &go, 1) == 1) {
                volatile int spun = 0;
                for (int spin = std::uniform_int_distribution(0, 400'000)(rng); spin > 0; --spin)
                    spun = spin;
                static_cast<void>(spun);
                ::kill(pid, SIGKILL);
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(fds[0]);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "the child stopped with " << status;

        LogRecorder log;
        KeyValueStore store;
        ASSERT_EQ(store.Open(dir), KeyValueStore::OpenStatus::Loaded);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        const float money = store.GetFloat("Money", -1);
        const bool before =
            money == Balance && !store.HasKey("NutSetsOwned") && !store.HasKey("NutSet");
        const bool after = money == Balance - Price && store.GetInt("NutSetsOwned", 0) == 2 &&
                           store.GetInt("NutSet", -1) == 1;
        EXPECT_TRUE(before || after)
            << "Money " << money << ", NutSetsOwned " << store.GetInt("NutSetsOwned", -1)
            << ", NutSet " << store.GetInt("NutSet", -1);
        if (!killed) {
            EXPECT_TRUE(after) << "a purchase that ran to its end is on disk";
            finished = true;
        } else if (killAt) {
            ++killedAtAPoint;
        }
    }
    EXPECT_TRUE(finished);
    // The three keys of its one write, and the writer starting on them.
    EXPECT_EQ(killedAtAPoint, 4);
}

}  // namespace
