#pragma once
// The simulated SDKs' own thread, released by game time.
//
// A real SDK answers on a thread of its own, at a moment the game does not choose. The
// simulation keeps the thread but takes the moment from the game clock, so that a headless
// run with the same seed is the same frame for frame:
//   1. the simulation, on the main thread, schedules an answer for game time T (Schedule);
//   2. at step 2 of every frame, just before the main-thread queue runs, the frame loop calls
//      AdvanceTo(now). If something is due by now, the worker thread is let go; it runs every
//      item due by now, in order of due time and then of scheduling, and AdvanceTo waits until
//      it has. An item is the SDK's side of an answer: it ends by calling the game's callback
//      on the worker thread, and the game posts its handler to the main-thread queue;
//   3. the queue then runs those handlers, in the same frame, in the order they were posted.
// So an answer due at T reaches the game in the first frame whose game time is at least T,
// whatever the machine's speed. Nothing waits on the wall clock: the worker waits until it is
// released, and the main thread waits for the worker only in a frame in which something is due.
//
// A build without threads (Platform/Core/Threads.h) runs the items on the main thread inside
// AdvanceTo, at the same point of the frame and in the same order.
//
// Rules for items: they run on the worker while the main thread is blocked in AdvanceTo, so
// they may read state the main thread wrote before (the hand-over is ordered by a mutex), but
// they must not log, write the trace or touch game objects: they post that to the main thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

class SdkCallbackThread {
public:
    SdkCallbackThread();
    // Stops the worker; items not yet due are dropped.
    ~SdkCallbackThread();
    SdkCallbackThread(const SdkCallbackThread&) = delete;
    SdkCallbackThread& operator=(const SdkCallbackThread&) = delete;

    // Runs work on the worker thread in the first frame whose game time is at least dueNs.
    // Any thread; an item may schedule more (those due by now run in the same release).
    void Schedule(int64_t dueNs, std::function<void()> work);
    // Main thread, once a frame before the main-thread queue runs: runs everything due by
    // nowNs on the worker and returns when it is done.
    void AdvanceTo(int64_t nowNs);
    // Items waiting for their time.
    size_t ScheduledCount() const;
    std::thread::id WorkerId() const { return _thread.get_id(); }

private:
    void Run();
    // Runs every item due by _releasedNs, unlocking around each; lock held on entry and exit.
    void RunDue(std::unique_lock<std::mutex>& lock);

    mutable std::mutex _mutex;
    std::condition_variable _release;  // the worker may run items up to _releasedNs
    std::condition_variable _done;     // the worker has finished a release
    std::map<std::pair<int64_t, uint64_t>, std::function<void()>> _items;  // (due, order)
    uint64_t _nextOrder = 0;
    int64_t _releasedNs = 0;
    uint64_t _releases = 0;  // releases asked for
    uint64_t _finished = 0;  // releases the worker has finished
    bool _stopping = false;
    std::thread _thread;  // last: it starts after everything it uses
};
