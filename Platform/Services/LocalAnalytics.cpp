#include "Platform/Services/LocalAnalytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "Platform/Core/Log.h"
#include "Platform/Core/MainThreadQueue.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/ServicesState.h"

namespace fs = std::filesystem;

LocalAnalytics::LocalAnalytics(LocalAnalyticsConfig config) : _config(std::move(config)) {
    if (!_config.file.empty()) _writer = std::thread([this] { RunWriter(); });
}

LocalAnalytics::~LocalAnalytics() {
    Flush();
    if (_writer.joinable()) {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_one();
        _writer.join();
    }
}

void LocalAnalytics::RequestTrackingAuthorization(TrackingHandler onAnswer) {
    ++_trackingRequests;
    // The system dialog answers later, never inside the request.
    MainThreadQueue::Post([answer = _config.trackingAnswer, onAnswer = std::move(onAnswer)] {
        if (onAnswer) onAnswer(answer);
    });
}

void LocalAnalytics::Initialize() { _initializeRequested = true; }

void LocalAnalytics::NewProgressionEvent(ProgressionStatus status, std::string_view p1, std::string_view p2) {
    nlohmann::ordered_json e;
    e["type"] = "progression";
    e["status"] = std::string(ProgressionStatusName(status));
    e["p1"] = std::string(p1);
    e["p2"] = std::string(p2);
    Add(std::move(e));
}

void LocalAnalytics::NewAdEvent(AdAction action, AdType type, std::string_view network, std::string_view placement) {
    nlohmann::ordered_json e;
    e["type"] = "ad";
    e["action"] = std::string(AdActionName(action));
    e["adType"] = std::string(AdTypeName(type));
    e["network"] = std::string(network);
    e["placement"] = std::string(placement);
    Add(std::move(e));
}

void LocalAnalytics::Add(nlohmann::ordered_json event) {
    ++_eventCount;
    if (ServicesState* s = RunState<ServicesState>::Find(); s && s->analyticsListener) s->analyticsListener(event);
    if (_config.file.empty()) return;
    nlohmann::ordered_json line;
    line["t"] = static_cast<double>(Time::TimeNs()) * 1e-9;
    line["frame"] = Time::frameCount();
    for (auto it = event.begin(); it != event.end(); ++it) line[it.key()] = it.value();
    _batch += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    _batch += '\n';
}

void LocalAnalytics::SubmitBatch() {
    if (!_writer.joinable()) return;
    {
        std::lock_guard lock(_mutex);
        if (!_batch.empty()) {
            // A failed write goes again, in front, so the file keeps the order of events.
            _queued = std::move(_failed) + std::move(_queued) + std::move(_batch);
            _failed.clear();
            _batch.clear();
            _wake.notify_one();
        }
    }
    ReportFailure();
}

bool LocalAnalytics::Flush() {
    if (!_writer.joinable()) return true;
    bool ok;
    {
        std::unique_lock lock(_mutex);
        _queued = std::move(_failed) + std::move(_queued) + std::move(_batch);
        _failed.clear();
        _batch.clear();
        if (!_queued.empty()) _wake.notify_one();
        _idle.wait(lock, [&] { return _queued.empty() && !_writing; });
        ok = _failed.empty();
    }
    ReportFailure();
    return ok;
}

void LocalAnalytics::ReportFailure() {
    bool failed;
    std::string why;
    {
        std::lock_guard lock(_mutex);
        failed = _lastFailed;
        why = _lastError;
    }
    // One line per run of failures, not one per frame.
    if (failed && !_failureReported)
        Log::Error(fmt::format("Analytics file {} can't be written ({}); its events are kept and tried again",
                               _config.file.string(), why));
    _failureReported = failed;
}

void LocalAnalytics::RunWriter() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stopping || !_queued.empty(); });
        if (_queued.empty()) return;  // stopping, nothing left
        std::string bytes = std::move(_queued);
        _queued.clear();
        _writing = true;
        lock.unlock();
        std::string error = Append(bytes);
        lock.lock();
        _writing = false;
        _lastFailed = !error.empty();
        _lastError = error;
        if (!error.empty()) _failed = std::move(bytes) + std::move(_failed);
        if (_queued.empty()) _idle.notify_all();
    }
}

std::string LocalAnalytics::Append(const std::string& bytes) {
    const fs::path& file = _config.file;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    std::FILE* f = std::fopen(file.c_str(), "ab");
    if (!f) return std::strerror(errno);
    bool newLine = false;
    if (!_tailChecked) {
        // A run cut short may have left half a line; start on a line of our own.
        if (std::FILE* r = std::fopen(file.c_str(), "rb")) {
            newLine = std::fseek(r, -1, SEEK_END) == 0 && std::fgetc(r) != '\n';
            std::fclose(r);
        }
    }
    bool ok = !newLine || std::fputc('\n', f) != EOF;
    ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    const int err = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) return std::string(std::strerror(err != 0 ? err : EIO));
    _tailChecked = true;
    return {};
}
