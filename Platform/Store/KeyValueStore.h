#pragma once
// The persistent key-value store: 32-bit ints and floats under string keys, kept in one file
// in the data folder.
//
// Reads and writes work on memory and are instant. The frame loop calls EndOfFrame once at the
// end of every frame: if anything changed during the frame, a snapshot of the whole store is
// handed to a background writer thread, so the main thread never waits for the disk. Snapshots
// that pile up while the disk is slow are coalesced; only the newest is written. Flush (and
// Close, at quit) writes now and waits until the file is on disk.
//
// Values that only make sense together (a balance and what it paid for) go in one StoreBatch:
// Write puts them all in memory at once, so every snapshot, and so every file on disk, holds
// all of them or none, whatever stops the program and whenever.
//
// A key holds one type at a time. Setting an int where a float was (or the other way round)
// replaces it; reading a key as the other type gives the default, as reading a missing key
// does. Keys are any strings, the empty one too.
//
// The file (StoreFormat.h) is replaced atomically and a checksummed backup of the previous
// contents is kept beside it (StoreWriter.h), so a crash or power cut leaves either the old or
// the new values. Open never throws and never fails the game: a damaged file (read whole, it
// fails its checks: bad checksum, cut short, empty; or a folder, a FIFO or a huge file in its
// place) gets an error line that names the file and what is wrong, is renamed to
// "<file>.damaged-<n>" to be looked at later (never over an earlier one), and the backup, or
// else an empty store, is used; the next frame writes a good file again. A file or backup that
// can't be opened or read (too many open files, permission refused) or that a newer version of
// the game wrote is not damaged: both are left as they are, an error line says so, and the run
// plays without saving. A missing file is a first run: an empty store and no message. A folder
// that cannot be used gets an error line and the store keeps its values in memory only for the
// run. A folder another copy of the game holds open gets an error line and nothing is read or
// written; one removed while the game runs is made again and locked at the next write (unless
// another copy made it first: then this one stops saving). Failed writes get one error line for
// each run of failures (not one per frame, nor one per change of reason) and are retried at the
// next change or Flush. Whatever means the player's progress is not saved is also told to the
// player (Platform/Core/SavedFiles.h).
//
// Main thread only. Not copyable.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Store/StoreFormat.h"

class StoreWriter;

// Values to be stored together (KeyValueStore::Write), in the order they were set; a key set
// twice keeps the later value.
class StoreBatch {
public:
    StoreBatch& SetInt(std::string_view key, std::int32_t value);
    StoreBatch& SetFloat(std::string_view key, float value);
    bool Empty() const { return _values.empty(); }

private:
    friend class KeyValueStore;
    std::vector<std::pair<std::string, StoreValue>> _values;
};

class KeyValueStore {
public:
    using Value = StoreValue;
    using WriteListener = std::function<void(std::string_view key, Value value)>;

    enum class OpenStatus {
        Loaded,      // the file was read
        Created,     // there was no file yet (first run): empty store, no message
        Recovered,   // the file was missing or damaged; its backup was loaded
        Reset,       // the file and its backup were unusable: empty store
        MemoryOnly,  // the folder cannot be used: nothing is saved this run
        InUse,       // another program has the folder open (a second copy of the game): nothing
                     // was read and nothing will be written; the caller decides what to do
        Unreadable,  // the file or its backup can't be opened or read: both are left as they
                     // are, nothing is saved this run; the backup's values if it reads whole
        Newer,       // the file or its backup is from a newer version of the game: likewise
    };

    struct Stats {
        int snapshotsSubmitted = 0;  // snapshots handed to the writer since Open
        int filesWritten = 0;        // of those, written to disk (fewer when coalesced)
        int writesFailed = 0;        // of those, failed
    };

    static constexpr std::string_view DefaultFileName = "store.dat";

    KeyValueStore();
    // Closes the store (writes what changed and waits).
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Loads "<dataDir>/<fileName>", creating the folder if needed; closes a store already open.
    // What was in memory before is replaced by the file's contents. Never throws.
    OpenStatus Open(const std::filesystem::path& dataDir,
                    std::string_view fileName = DefaultFileName);
    // Writes what changed, waits for the disk and detaches from the file; values stay readable
    // and later changes are kept in memory only. Safe to call more than once.
    void Close();
    bool IsOpen() const { return _writer != nullptr; }
    // The file of the latest Open; empty for a store never opened (in memory only).
    const std::filesystem::path& FilePath() const { return _file; }

    // The int stored under key; defaultValue when the key is absent or holds a float.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    // The float stored under key; defaultValue when the key is absent or holds an int.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // Stores an int under key, replacing whatever the key held.
    void SetInt(std::string_view key, std::int32_t value);
    // Stores a float under key, replacing whatever the key held.
    void SetFloat(std::string_view key, float value);
    // Stores every value of the batch at once: no snapshot holds some of them without the
    // others. The write listener then hears each, in the batch's order.
    void Write(const StoreBatch& batch);
    // Whether key holds a value of either type.
    bool HasKey(std::string_view key) const;
    // Removes key; an absent key does nothing.
    void DeleteKey(std::string_view key);

    // The frame loop, once at the end of every frame: hands a snapshot to the writer if anything
    // changed this frame, and reports write failures. Never waits for the disk.
    void EndOfFrame();
    // Writes what changed (and retries a failed write) now and waits until it is on disk.
    // Returns whether the file now holds the store's contents; false for a store not open.
    bool Flush();

    // Called on every SetInt and SetFloat, after the value is stored, even when it is unchanged
    // (the headless trace writes a line per write). Not called for DeleteKey. Empty to remove.
    void SetWriteListener(WriteListener listener);

    // Counts since Open; all zero when the store is not open.
    Stats GetStats() const;
    // Tests only: see StoreWriter::SetBeforeWriteHook. Needs an open store.
    void SetBeforeWriteHook(std::function<void()> hook);

private:
    void Set(std::string_view key, Value value);
    // Stores the value; true when it differs from what the key held.
    bool Put(std::string_view key, Value value);
    void ReportWriterStatus();
    // Before a write: the locked folder is still the folder (see the .cpp); false when this
    // store must not write any more.
    bool KeepFolder();

    StoreEntries _values;
    std::filesystem::path _file;
    std::unique_ptr<StoreWriter> _writer;
    // The open data folder, locked (an advisory lock) for as long as the store is open, so that
    // two copies of the game never write over each other's progress. -1 when not held.
    int _folderLock = -1;
    WriteListener _writeListener;
    bool _dirty = false;
    int _reportedFailed = 0;        // failures already looked at
    bool _lastWriteFailed = false;  // the latest finished write failed: Flush retries it
    std::string _reportedError;
};
