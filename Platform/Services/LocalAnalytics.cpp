/*
 * Writes analytics events to a local file as one JSON object per line. Add collects lines in
 * _batch, SubmitBatch moves them to _queued, and WriteQueued gives them to Append, on a writer
 * thread where the build has threads and on the caller's otherwise. _mutex guards the queue and
 * its flags but not _batch, so events, SubmitBatch and Flush belong on one thread. Bytes that fail
 * to be written return to the front of the queue, and KeepNewest shortens a file that would
 * outgrow its bound.
 */
#include "Platform/Services/LocalAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "Platform/Core/Log.h"
#include "Platform/Core/MainThreadQueue.h"
#include "Platform/Core/SavedFiles.h"
#include "Platform/Core/Threads.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/ServicesState.h"

namespace fs = std::filesystem;

LocalAnalytics::LocalAnalytics(LocalAnalyticsConfig config) : _config(std::move(config)) {
    // The parameter has been moved from by now, so the test reads _config. With no file name there
    // is no thread and nothing is written.
    if (HasThreads && !_config.file.empty())
        _writer = StartThread("the analytics writer", [this] { RunWriter(); });
}

LocalAnalytics::~LocalAnalytics() {
    // The order matters: Flush gives waiting lines a last try while the writer still runs, and the
    // join keeps the thread from outliving the members it uses.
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

void LocalAnalytics::Initialize() {
    _initializeRequested = true;
}

void LocalAnalytics::NewProgressionEvent(ProgressionStatus status, std::string_view p1,
                                         std::string_view p2) {
    // An ordered_json keeps its keys in the order they are set, and so they appear in the file.
    nlohmann::ordered_json e;
    e["type"] = "progression";
    e["status"] = std::string(ProgressionStatusName(status));
    e["p1"] = std::string(p1);
    e["p2"] = std::string(p2);
    Add(std::move(e));
}

void LocalAnalytics::NewAdEvent(AdAction action, AdType type, std::string_view network,
                                std::string_view placement) {
    nlohmann::ordered_json e;
    e["type"] = "ad";
    e["action"] = std::string(AdActionName(action));
    e["adType"] = std::string(AdTypeName(type));
    e["network"] = std::string(network);
    e["placement"] = std::string(placement);
    Add(std::move(e));
}

void LocalAnalytics::NewDesignEvent(std::string_view eventId, float value) {
    nlohmann::ordered_json e;
    e["type"] = "design";
    e["eventId"] = std::string(eventId);
    e["value"] = value;
    Add(std::move(e));
}

void LocalAnalytics::Add(nlohmann::ordered_json event) {
    // The listener gets the event without time and frame, and gets it even when no file is
    // configured.
    if (ServicesState* s = RunState<ServicesState>::Find(); s && s->analyticsListener)
        s->analyticsListener(event);
    if (_config.file.empty()) return;
    nlohmann::ordered_json line;
    line["t"] = static_cast<double>(Time::TimeNs()) * 1e-9;
    line["frame"] = Time::frameCount();
    for (auto it = event.begin(); it != event.end(); ++it) line[it.key()] = it.value();
    // Invalid UTF-8 is replaced, where dump would otherwise throw. Line breaks inside strings are
    // escaped, so the newline added below is the only one in the record.
    _batch += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    _batch += '\n';
}

void LocalAnalytics::SubmitBatch() {
    if (_config.file.empty()) return;
    {
        std::unique_lock lock(_mutex);
        // An empty batch doesn't ask for a retry, so lines that failed earlier wait for the next
        // event or for Flush.
        if (!_batch.empty()) {
            // Behind everything handed over before, failed writes included.
            _queued += _batch;
            _batch.clear();
            _retry = true;
            if (_writer.joinable())
                _wake.notify_one();
            else
                WriteQueued(lock);  // no thread in this build
        }
    }
    // Called after the lock is released, because ReportFailure takes the same mutex.
    ReportFailure();
}

bool LocalAnalytics::Flush() {
    if (_config.file.empty()) return true;
    bool ok;
    {
        std::unique_lock lock(_mutex);
        _queued += _batch;
        _batch.clear();
        // One more try of whatever is waiting; then done, written or not.
        _retry = true;
        if (!_writer.joinable() && !_queued.empty()) WriteQueued(lock);  // no thread in this build
        _wake.notify_one();
        // Waiting for an empty queue alone would hang on a file that can't be written. After a
        // failed try the bytes are back in _queued but _retry is false, so the wait ends and Flush
        // returns false.
        _idle.wait(lock, [&] { return !_writing && (_queued.empty() || !_retry); });
        ok = _queued.empty();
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
        Log::Error(fmt::format(
            "Analytics file {} can't be written ({}); its events are kept and tried again",
            _config.file.string(), why));
    // A success re-arms the message: if successive calls see failure, failure, success, failure,
    // the first and the last are logged.
    _failureReported = failed;
}

void LocalAnalytics::RunWriter() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // Without _retry in the condition, a failed write would put its bytes back and be tried
        // again at once, in an endless loop.
        _wake.wait(lock, [&] { return _stopping || (!_queued.empty() && _retry); });
        if (_queued.empty() || !_retry) return;  // stopping, and nothing (more) to try
        WriteQueued(lock);
    }
}

// The lock must be held on entry and is held again on return, but is released during the file work
// so that the main thread can go on queuing. _retry is cleared before that, so a request arriving
// during the write isn't lost. _writing tells Flush that an empty queue doesn't yet mean written
// lines.
void LocalAnalytics::WriteQueued(std::unique_lock<std::mutex>& lock) {
    _retry = false;
    std::string bytes = std::move(_queued);
    _queued.clear();
    _writing = true;
    lock.unlock();
    std::string error = Append(bytes);
    lock.lock();
    _writing = false;
    _lastFailed = !error.empty();
    _lastError = error;
    // Still first in line: what was handed over meanwhile goes after it.
    if (!error.empty()) _queued.insert(0, bytes);
    if (error.empty() && !bytes.empty()) SavedFiles::Changed();
    _idle.notify_all();
}

namespace {
std::string ErrnoText(int err) {
    return std::strerror(err != 0 ? err : EIO);
}
}  // namespace

// Returns an empty text on success and the reason otherwise. The file is opened anew each time,
// which matters after KeepNewest has put another file under its name.
std::string LocalAnalytics::Append(const std::string& bytes) {
    const fs::path& file = _config.file;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Non-blocking: a FIFO in the file's place must not hold the writer (and the quit) forever.
    const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return ErrnoText(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return ErrnoText(errno);
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    const off_t start = info.st_size;

    struct statvfs disk {};
    if (::fstatvfs(fd, &disk) == 0) {
        const uint64_t free = static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
        // With 1,000 bytes to write and 1,000,000 to keep free, the write needs at least 1,001,000
        // bytes free. If the disk can't be queried, the check is skipped.
        if (free < bytes.size() + _config.keepFreeBytes)
            return fmt::format(
                "the disk is nearly full: {} bytes free, and {} are kept for saved progress", free,
                _config.keepFreeBytes);
    }

    std::string out;
    const std::string* data = &bytes;
    if (!_tailChecked && start > 0) {
        // A run cut short may have left half a line; start on a line of our own.
        char last = '\n';
        if (::pread(fd, &last, 1, start - 1) != 1) return ErrnoText(errno);
        if (last != '\n') {
            out = "\n" + bytes;
            data = &out;
        }
    }
    // A bound of 0 means no limit. With a bound of 1,000 and 900 bytes in the file, 100 more still
    // fit and 101 cause a rewrite. KeepNewest gets the plain bytes because it mends an unfinished
    // last line itself.
    if (_config.maxFileBytes > 0 &&
        static_cast<uint64_t>(start) + data->size() > _config.maxFileBytes)
        return KeepNewest(fd, static_cast<size_t>(start), bytes);
    size_t done = 0;
    while (done < data->size()) {
        const ssize_t n = ::write(fd, data->data() + done, data->size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved first, since ftruncate may change errno.
            const int err = n < 0 ? errno : ENOSPC;
            // Cut back to where this write began: no half line stays, and the space goes back
            // to the disk. The end is looked at again before the next write all the same.
            (void)::ftruncate(fd, start);
            _tailChecked = false;
            return ErrnoText(err);
        }
        done += static_cast<size_t>(n);
    }
    _tailChecked = true;
    return {};
}

// Rewrites the file with its newest lines behind a header that counts the dropped ones, using the
// old content plus the new bytes.
std::string LocalAnalytics::KeepNewest(int fd, size_t size, const std::string& bytes) {
    std::string text(size, '\0');
    for (size_t got = 0; got < size;) {
        const ssize_t n = ::pread(fd, text.data() + got, size - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? ErrnoText(errno) : "it grew shorter while being read";
        got += static_cast<size_t>(n);
    }
    if (!text.empty() && text.back() != '\n') text += '\n';  // a run cut short: a line of its own
    // What earlier rewrites dropped, from the first line they left.
    constexpr std::string_view Mark = R"({"type":"dropped","events":)";
    int64_t dropped = 0;
    size_t from = 0;
    // The old header is skipped, not counted as an event, and its total carries over into the new
    // one. A line end is sure to be found, because the text was given one above.
    if (text.starts_with(Mark)) {
        const size_t eol = text.find('\n');
        const auto count = nlohmann::json::parse(text.substr(0, eol), nullptr, false);
        if (count.is_object() && count.value("events", int64_t{0}) > 0)
            dropped = count.value("events", int64_t{0});
        from = eol + 1;
    }
    text += bytes;
    // Down to three quarters of the bound (room for the header line), so that the rewrites
    // are few.
    constexpr size_t HeaderRoom = 64;
    // A bound of 1,000,000 gives 750,000, so whole lines go, oldest first, until at most 749,936
    // bytes remain. New lines can be dropped as well if they are too many.
    const size_t keep = static_cast<size_t>(_config.maxFileBytes * 3 / 4);
    while (from < text.size() && text.size() - from + HeaderRoom > keep) {
        const size_t eol = text.find('\n', from);
        from = eol == std::string::npos ? text.size() : eol + 1;
        ++dropped;
    }
    const std::string out = fmt::format("{}{}}}\n", Mark, dropped) + text.substr(from);

    // The new content is built beside the old file and renamed over it only when complete, so a
    // failure on the way leaves the old file as it was.
    const fs::path temp = _config.file.string() + ".tmp";
    const int out_fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out_fd < 0) return ErrnoText(errno);
    std::string error;
    for (size_t done = 0; done < out.size() && error.empty();) {
        const ssize_t n = ::write(out_fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = ErrnoText(n < 0 ? errno : ENOSPC);
        else
            done += static_cast<size_t>(n);
    }
    // Closing can report a write error that came late, so it is checked before the rename.
    if (::close(out_fd) != 0 && error.empty()) error = ErrnoText(errno);
    if (error.empty() && ::rename(temp.c_str(), _config.file.c_str()) != 0)
        error = ErrnoText(errno);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        _tailChecked = false;
        return error;
    }
    _tailChecked = true;
    return {};
}
