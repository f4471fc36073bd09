/*
 * Runs scheduled work in due order on one worker, in step with the main thread. Schedule files
 * items in a sorted map; AdvanceTo numbers a release, wakes the worker and waits until its
 * finished count catches up. One mutex guards all of it and is let go while an item runs.
 */
#include "Platform/Services/SdkCallbackThread.h"

#include "Platform/Core/Threads.h"

SdkCallbackThread::SdkCallbackThread() {
    if constexpr (HasThreads) _thread = StartThread("the SDK callbacks", [this] { Run(); });
}

SdkCallbackThread::~SdkCallbackThread() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _release.notify_one();
    if (_thread.joinable()) _thread.join();
}

void SdkCallbackThread::Schedule(int64_t dueNs, std::function<void()> work) {
    std::lock_guard lock(_mutex);
    // The order number breaks ties: two items due at 100 run as (100, 0), then (100, 1).
    _items.emplace(std::make_pair(dueNs, _nextOrder++), std::move(work));
}

void SdkCallbackThread::AdvanceTo(int64_t nowNs) {
    std::unique_lock lock(_mutex);
    if (_items.empty() || _items.begin()->first.first > nowNs) return;
    _releasedNs = nowNs;
    if (!_thread.joinable()) {
        RunDue(lock);  // no thread in this build: the main thread plays the worker's part
        return;
    }
    const uint64_t release = ++_releases;
    _release.notify_one();
    _done.wait(lock, [&] { return _finished >= release; });
}

size_t SdkCallbackThread::ScheduledCount() const {
    std::lock_guard lock(_mutex);
    return _items.size();
}

void SdkCallbackThread::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _release.wait(lock, [&] { return _stopping || _finished < _releases; });
        if (_stopping) return;
        RunDue(lock);
        _finished = _releases;
        _done.notify_all();
    }
}

void SdkCallbackThread::RunDue(std::unique_lock<std::mutex>& lock) {
    while (!_items.empty() && _items.begin()->first.first <= _releasedNs) {
        // Taken out of the map before unlocking, so that the item can call Schedule, which locks
        // the same mutex.
        auto item = _items.extract(_items.begin());
        lock.unlock();
        item.mapped()();
        item.mapped() = nullptr;  // what the work captured goes on this thread, unlocked
        lock.lock();
    }
}
