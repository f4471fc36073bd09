#pragma once
// The analytics SDK of the desktop and headless builds: events go to a JSON Lines file in the
// data folder, one object a line, in the order they were handed over:
//   {"t":12.5,"frame":750,"type":"progression","status":"start","p1":"World","p2":"3"}
//   {"t":40.1,"frame":2406,"type":"ad","action":"reward_received","adType":"rewarded_video",
//    "network":"timer_add_time","placement":"PowerUp"}
//   {"t":61.0,"frame":3660,"type":"design","eventId":"Shop:Purchase:Sword","value":500}
// (t: game seconds, frame: frame number.) Events are kept whether or not Initialize was asked
// for yet, as a real SDK queues them.
//
// Writing happens off the frame: an event is formatted into this frame's batch, the frame loop
// hands the batch to a background writer once a frame (SubmitBatch), and the writer appends it
// to the file. Flush (at quit, and when this object goes) hands over what is left and waits
// until it is written, so no event handed over is lost on a normal quit.
//
// Whatever the disk does, the file holds whole lines in the order the events were handed
// over: a write that fails part way is cut back to where it began (so no half line is left,
// and the space it took is given back), and its events stay first in line, ahead of anything
// handed over since, to go again with the next batch. The analytics file never takes the last
// of the disk: while less than keepFreeBytes would be left, the events wait in memory, so that
// the store can still save progress on a disk that is nearly full. A run of failed writes gets
// one error line (on the main thread, naming the file and the reason) and the game goes on.
//
// The file is bounded, as it stands in for an SDK that sends its events and forgets them: a
// write that would take it past maxFileBytes drops the oldest whole lines first, down to three
// quarters of it, and the file's first line then counts every event dropped so far:
//   {"type":"dropped","events":1234}
// (written whole: the new file goes in place of the old by a rename).
//
// The tracking request is answered with trackingAnswer, on the main thread in the next frame.
//
// Main thread only, apart from the writer.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Platform/Services/AnalyticsSdk.h"

struct LocalAnalyticsConfig {
    // The events file; empty: events are counted and traced but written nowhere.
    std::filesystem::path file;
    TrackingAuthorizationStatus trackingAnswer = TrackingAuthorizationStatus::Authorized;
    // Free space the analytics file leaves on its disk for everything else (saved progress
    // above all): 4 MiB, many times what a store write needs.
    uint64_t keepFreeBytes = 4u << 20;
    // The most the file holds (0: no bound): 256 KiB, some 2,000 events.
    uint64_t maxFileBytes = 256u << 10;
};

class LocalAnalytics : public AnalyticsSdk {
public:
    explicit LocalAnalytics(LocalAnalyticsConfig config);
    // Flushes, then stops the writer.
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    bool IsInitializeRequested() const override { return _initializeRequested; }
    void RequestTrackingAuthorization(TrackingHandler onAnswer) override;
    void Initialize() override;
    void NewProgressionEvent(ProgressionStatus status, std::string_view p1,
                             std::string_view p2) override;
    void NewAdEvent(AdAction action, AdType type, std::string_view network,
                    std::string_view placement) override;
    void NewDesignEvent(std::string_view eventId, float value) override;

    LocalAnalyticsConfig& Config() { return _config; }
    // The frame loop, once a frame: hands this frame's events to the writer and reports a
    // failed write. Never waits for the disk.
    void SubmitBatch();
    // Writes everything handed over so far and waits; true if the file holds it all.
    bool Flush();
    int TrackingRequestCount() const { return _trackingRequests; }

    // Told of every event as it is handed over (the trace's analytics lines).
    using Listener = void (*)(const nlohmann::ordered_json& event);
    // The running engine's listener (it goes with the engine).
    static void SetListener(Listener listener);

private:
    void Add(nlohmann::ordered_json event);
    void ReportFailure();
    void RunWriter();
    // Writes what is queued (the writer's side, or the main thread's in a build without
    // threads): called with the lock held, returns with it held again.
    void WriteQueued(std::unique_lock<std::mutex>& lock);
    // Writer thread: appends bytes to the file; returns what went wrong, or nothing.
    std::string Append(const std::string& bytes);
    // Writer thread: the file's newest lines and bytes after them, within the bound, put in
    // its place (size: the file's length now); returns what went wrong, or nothing.
    std::string KeepNewest(int fd, size_t size, const std::string& bytes);

    LocalAnalyticsConfig _config;
    bool _initializeRequested = false;
    int _trackingRequests = 0;
    std::string _batch;  // this frame's lines (main thread)
    bool _failureReported = false;

    std::mutex _mutex;
    std::condition_variable _wake;  // something to write, or stop
    std::condition_variable _idle;  // the writer has nothing left to do
    // Handed over and not yet written, oldest first: a failed write's bytes go back in front.
    std::string _queued;
    bool _writing = false;
    bool _stopping = false;
    // The last write failed: the writer waits for the next batch or Flush to try again,
    // rather than spinning on a full disk.
    bool _lastFailed = false;
    bool _retry = false;
    std::string _lastError;
    // Writer thread only: whether the file's end is known to be a line's end (it is checked
    // at the first write and after any failure).
    bool _tailChecked = false;
    std::thread _writer;  // last: it starts after everything it uses
};
