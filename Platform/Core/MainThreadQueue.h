#pragma once
// Work posted from other threads, run on the main thread at one fixed point of the frame
// (right after input is read). Posting is safe from any thread; running is main-thread only.
// The queue belongs to the running engine: work still waiting when the engine goes is
// dropped with it (the threads that post, the SDKs', are joined before that).

#include <functional>
#include <mutex>
#include <vector>

#include "Platform/Core/RunState.h"

// The queue of one run (the Engine holds it; see RunState.h).
struct MainThreadQueueState {
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> running;
};

class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far, in posting order; work posted while it runs waits for
    // the next call. Returns how many items ran.
    static int RunPending();
};
