#include "Platform/Core/MainThreadQueue.h"

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_posted;
std::vector<std::function<void()>> g_running;
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(g_mutex);
    g_posted.push_back(std::move(work));
}

int MainThreadQueue::RunPending() {
    {
        std::lock_guard lock(g_mutex);
        if (g_posted.empty()) return 0;
        g_running.swap(g_posted);
    }
    int n = 0;
    for (auto& w : g_running) {
        w();
        ++n;
    }
    g_running.clear();
    return n;
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(g_mutex);
    g_posted.clear();
}

size_t MainThreadQueue::PendingCount() {
    std::lock_guard lock(g_mutex);
    return g_posted.size();
}
