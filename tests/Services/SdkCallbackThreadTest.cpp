// The simulated SDKs' worker thread: what is scheduled runs there, in the order of its time.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Services/SdkCallbackThread.h"

TEST(SdkCallbackThread, RunsItemsOnItsOwnThreadOnlyOnceTheirTimeIsReachedInOrder) {
    SdkCallbackThread thread;
    std::vector<std::string> ran;  // written on the worker, read here after AdvanceTo returns
    std::atomic<bool> onMain{false};
    const auto main = std::this_thread::get_id();
    auto item = [&](std::string name) {
        return [&, name] {
            onMain = onMain || std::this_thread::get_id() == main;
            ran.push_back(name);
        };
    };
    thread.Schedule(200, item("b200"));
    thread.Schedule(100, item("a100"));
    thread.Schedule(200, item("c200"));  // same time: in the order scheduled
    thread.Schedule(300, [&, item] {
        ran.push_back("d300");
        thread.Schedule(250, item("e250, scheduled by an item"));  // already due: this release
    });
    thread.AdvanceTo(99);
    EXPECT_TRUE(ran.empty());
    thread.AdvanceTo(200);
    EXPECT_EQ(ran, (std::vector<std::string>{"a100", "b200", "c200"}));
    thread.AdvanceTo(300);
    EXPECT_EQ(ran.size(), 5u);
    EXPECT_EQ(ran.back(), "e250, scheduled by an item");
    EXPECT_EQ(thread.ScheduledCount(), 0u);
    EXPECT_FALSE(onMain);
}
