#pragma once
// Work posted from other threads, run on the main thread at one fixed point of the frame
// (right after input is read). Posting is safe from any thread; running is main-thread only.

#include <functional>
#include <mutex>
#include <vector>

class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far, in posting order; work posted while it runs waits for
    // the next call. Returns how many items ran.
    static int RunPending();
    static void Clear();
    static size_t PendingCount();
};
