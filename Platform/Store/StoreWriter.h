#pragma once
// The store's background writer: one thread that puts snapshots of the store on disk.
//
// Submit hands over the bytes of a whole file and returns at once; the main thread never waits
// for the disk. The thread writes one snapshot at a time; a snapshot submitted while another is
// still waiting replaces it, since only the newest contents matter. Each write is crash-safe:
//   1. the file as it stood (the previous snapshot) goes to "<file>.bak" by way of
//      "<file>.bak.tmp": written, synced, renamed over the old backup;
//   2. the new snapshot goes to "<file>.tmp", is synced and renamed over "<file>";
//   3. the folder is synced, which makes both renames durable.
// At every moment "<file>" is the old or the new snapshot, whole, and "<file>.bak" is a whole
// earlier one. Where "<file>" (or the backup) is a symbolic link, the write goes through to the
// file it names, in that file's folder, and the link stays. The thread never logs: outcomes are
// read with GetStatus on the main thread. Everything here is POSIX (Linux, Android, iOS, macOS, and
// a browser's emscripten file system). A build without threads (Platform/Core/Threads.h) writes in
// Submit instead, in the same steps.

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class StoreWriter {
public:
    struct Status {
        int submitted = 0;         // snapshots handed to Submit
        int written = 0;           // snapshots put on disk (fewer than submitted when coalesced)
        int failed = 0;            // snapshots whose write failed
        int finished = 0;          // written + failed
        std::string lastError;     // what went wrong with the latest finished snapshot; empty if it
                                   // was written
        std::string lastFailure;   // what went wrong with the latest failed snapshot, however old
        int lastFailureErrno = 0;  // and the errno of the step that failed
    };

    // file: the store file. fileBytes: what the file holds now, if it is a good store file
    // (it becomes the backup at the first write); nullopt when there is none.
    StoreWriter(std::filesystem::path file, std::optional<std::string> fileBytes);
    // Writes whatever is still waiting, then stops the thread.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Queues a snapshot (the whole file); replaces a queued one that has not been started.
    void Submit(std::string bytes);
    // Blocks until no snapshot is queued or being written.
    void Wait();
    Status GetStatus() const;
    // Tests only: runs on the writer thread just before each snapshot is written, so a test can
    // hold the writer still while it queues more.
    void SetBeforeWriteHook(std::function<void()> hook);

    static std::filesystem::path TempPath(const std::filesystem::path& file);
    static std::filesystem::path BackupPath(const std::filesystem::path& file);
    static std::filesystem::path BackupTempPath(const std::filesystem::path& file);

private:
    void Run();
    // Writes the queued snapshot: called with the lock held, returns with it held again.
    void WriteQueued(std::unique_lock<std::mutex>& lock);
    // Puts one snapshot on disk; returns what went wrong (err: its errno), or an empty string.
    std::string Commit(const std::string& bytes, int& err);

    const std::filesystem::path _file;
    // Writer thread only: the bytes "<file>" holds now, if any.
    std::optional<std::string> _fileBytes;

    mutable std::mutex _mutex;
    std::condition_variable _wake;  // a snapshot is queued, or the thread must stop
    std::condition_variable _idle;  // a snapshot finished
    std::optional<std::string> _queued;
    bool _writing = false;
    bool _stopping = false;
    Status _status;
    std::function<void()> _beforeWrite;
    std::thread _thread;  // last, so that it starts after everything it uses
};
