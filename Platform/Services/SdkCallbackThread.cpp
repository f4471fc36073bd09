#include "Platform/Services/SdkCallbackThread.h"

SdkCallbackThread::SdkCallbackThread() : _thread([this] { Run(); }) {}

SdkCallbackThread::~SdkCallbackThread() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _release.notify_one();
    _thread.join();
}

void SdkCallbackThread::Schedule(int64_t dueNs, std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _items.emplace(std::make_pair(dueNs, _nextOrder++), std::move(work));
}

void SdkCallbackThread::AdvanceTo(int64_t nowNs) {
    std::unique_lock lock(_mutex);
    if (_items.empty() || _items.begin()->first.first > nowNs) return;
    _releasedNs = nowNs;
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
        while (!_items.empty() && _items.begin()->first.first <= _releasedNs) {
            auto item = _items.extract(_items.begin());
            lock.unlock();
            item.mapped()();
            item.mapped() = nullptr;  // what the work captured goes on this thread, unlocked
            lock.lock();
        }
        _finished = _releases;
        _done.notify_all();
    }
}
