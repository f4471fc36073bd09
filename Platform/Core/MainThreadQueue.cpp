/*
 * Posters and the main thread share one locked list, which the drain swaps out so that items run
 * without the lock.
 */
#include "Platform/Core/MainThreadQueue.h"

namespace {
MainThreadQueueState& S() {
    return RunState<MainThreadQueueState>::Get();
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    MainThreadQueueState& s = S();
    std::lock_guard lock(s.mutex);
    s.posted.push_back(std::move(work));
}

int MainThreadQueue::RunPending() {
    MainThreadQueueState& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (s.posted.empty()) return 0;
        // An item may therefore call Post without deadlocking, and the loop's iterators stay
        // valid.
        s.running.swap(s.posted);
    }
    int n = 0;
    for (auto& w : s.running) {
        w();
        ++n;
    }
    s.running.clear();
    return n;
}
