#include "Platform/Store/StoreWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "Platform/Core/SavedFiles.h"
#include "Platform/Core/Threads.h"

namespace {

std::string Quoted(const std::filesystem::path& p) {
    return "\"" + p.native() + "\"";
}

std::string ErrnoText(int err) {
    return std::system_category().message(err);
}

// Writes bytes to a fresh temporary file, syncs it and renames it over target. On failure the
// temporary file is removed, target is left as it was, and err holds the errno of the step.
std::string WriteAndReplace(const std::filesystem::path& target, const std::filesystem::path& temp,
                            const std::string& bytes, int& err) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        return "cannot create " + Quoted(temp) + ": " + ErrnoText(err);
    }
    auto fail = [&](const char* what) {
        err = errno;
        std::string message = std::string(what) + " " + Quoted(temp) + ": " + ErrnoText(err);
        ::close(fd);
        ::unlink(temp.c_str());
        return message;
    };
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write");
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("cannot sync");
    if (::close(fd) != 0) {
        err = errno;
        std::string message = "cannot close " + Quoted(temp) + ": " + ErrnoText(err);
        ::unlink(temp.c_str());
        return message;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        std::string message =
            "cannot rename " + Quoted(temp) + " to " + Quoted(target) + ": " + ErrnoText(err);
        ::unlink(temp.c_str());
        return message;
    }
    return {};
}

std::string SyncFolder(std::filesystem::path folder, int& err) {
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return "cannot open the folder " + Quoted(folder) + ": " + ErrnoText(err);
    }
    std::string message;
    if (::fsync(fd) != 0) {
        err = errno;
        message = "cannot sync the folder " + Quoted(folder) + ": " + ErrnoText(err);
    }
    ::close(fd);
    return message;
}

// A store file may be a link to one kept elsewhere (a synced folder): writes go through to the
// file it names, whose temporary file is made beside it, and the link stays a link.
std::filesystem::path ThroughLinks(const std::filesystem::path& file) {
    std::filesystem::path p = file;
    for (int hops = 0; hops < 40; ++hops) {  // a loop of links: the last name stands
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec))) break;
        const std::filesystem::path target = std::filesystem::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p;
}

}  // namespace

std::filesystem::path StoreWriter::TempPath(const std::filesystem::path& file) {
    return file.string() + ".tmp";
}
std::filesystem::path StoreWriter::BackupPath(const std::filesystem::path& file) {
    return file.string() + ".bak";
}
std::filesystem::path StoreWriter::BackupTempPath(const std::filesystem::path& file) {
    return file.string() + ".bak.tmp";
}

StoreWriter::StoreWriter(std::filesystem::path file, std::optional<std::string> fileBytes)
    : _file(std::move(file)), _fileBytes(std::move(fileBytes)) {
    if constexpr (HasThreads) _thread = StartThread("the store's writer", [this] { Run(); });
}

StoreWriter::~StoreWriter() {
    {
        // The flag is set under the lock so that the thread can't test its wait condition, miss
        // the flag and then sleep through the notify.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) _thread.join();
}

void StoreWriter::Submit(std::string bytes) {
    std::unique_lock lock(_mutex);
    // Overwrites a snapshot that hasn't been started, though submitted counts both. Three calls
    // during one long first write leave submitted at 4 and, once idle, finished at 2.
    _queued = std::move(bytes);
    ++_status.submitted;
    if (!_thread.joinable()) {
        WriteQueued(lock);  // no thread in this build: the write is done before Submit returns
        return;
    }
    lock.unlock();
    _wake.notify_one();
}

void StoreWriter::Wait() {
    std::unique_lock lock(_mutex);
    // WriteQueued empties _queued and sets _writing in one hold of the lock, so a snapshot just
    // taken off the queue still keeps this waiting.
    _idle.wait(lock, [this] { return !_queued && !_writing; });
}

StoreWriter::Status StoreWriter::GetStatus() const {
    std::lock_guard lock(_mutex);
    return _status;
}

void StoreWriter::SetBeforeWriteHook(std::function<void()> hook) {
    std::lock_guard lock(_mutex);
    _beforeWrite = std::move(hook);
}

void StoreWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // A queued snapshot is written even when stopping, so that nothing submitted is lost.
        _wake.wait(lock, [this] { return _queued || _stopping; });
        if (!_queued) return;
        WriteQueued(lock);
    }
}

void StoreWriter::WriteQueued(std::unique_lock<std::mutex>& lock) {
    std::string bytes = std::move(*_queued);
    _queued.reset();
    _writing = true;
    auto hook = _beforeWrite;
    lock.unlock();

    if (hook) hook();
    int err = 0;
    std::string error = Commit(bytes, err);

    lock.lock();
    _writing = false;
    ++_status.finished;
    if (error.empty()) {
        ++_status.written;
        SavedFiles::Changed();
    } else {
        ++_status.failed;
        _status.lastFailure = error;
        _status.lastFailureErrno = err;
    }
    _status.lastError = std::move(error);
    _idle.notify_all();
}

std::string StoreWriter::Commit(const std::string& bytes, int& err) {
    const std::filesystem::path file = ThroughLinks(_file),
                                backup = ThroughLinks(BackupPath(_file));
    std::string backupError;
    int backupErr = 0;
    if (_fileBytes) backupError = WriteAndReplace(backup, TempPath(backup), *_fileBytes, backupErr);
    std::string error = WriteAndReplace(file, TempPath(file), bytes, err);
    if (!error.empty()) return "Store could not save " + Quoted(_file) + ": " + error;
    _fileBytes = bytes;
    // One sync of the folder makes both renames durable; until then either name may still
    // point at its older, equally whole, contents.
    error = SyncFolder(file.parent_path(), err);
    if (error.empty() && backup.parent_path() != file.parent_path())
        error = SyncFolder(backup.parent_path(), err);
    if (!error.empty()) return "Store could not save " + Quoted(_file) + ": " + error;
    if (!backupError.empty()) {
        err = backupErr;
        return "Store could not save its backup " + Quoted(BackupPath(_file)) + ": " + backupError;
    }
    return {};
}
