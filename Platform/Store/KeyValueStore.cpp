#include "Platform/Store/KeyValueStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>

#include "Platform/Core/Log.h"
#include "Platform/Core/SavedFiles.h"
#include "Platform/Core/TextFile.h"
#include "Platform/Store/StoreWriter.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& p) {
    return "\"" + p.native() + "\"";
}

// What a store file turned out to be. Only a file read whole that fails its checks (or a thing
// that is no file at all in its place) is damaged. One that can't be opened or read, or that a
// newer version of the game wrote, may hold the player's progress: it is never touched.
enum class ReadOutcome { Missing, Read, Damaged, Unreadable, Newer };

// A store of a few counters and settings is a few hundred bytes; this leaves room for any game.
constexpr std::size_t StoreFileLimit = 16u << 20;

struct LoadedFile {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::string bytes;
    StoreEntries entries;
    std::string error;          // Damaged: the words that follow "is damaged: "
    std::string why;            // Unreadable, Newer: the words that follow the file's name
    int errorNumber = 0;        // Unreadable: the errno
    std::uint64_t version = 0;  // Newer: the version its header names
};

// Reads and decodes a store file.
LoadedFile LoadFile(const fs::path& path) {
    LoadedFile f;
    std::string problem;
    switch (TextFile::Read(path, StoreFileLimit, f.bytes, problem, &f.errorNumber)) {
        case TextFile::Outcome::Missing:
            f.outcome = ReadOutcome::Missing;
            return f;
        case TextFile::Outcome::Failed:
            f.outcome = ReadOutcome::Damaged;
            f.error = problem;
            return f;
        case TextFile::Outcome::Unreadable:
            f.outcome = ReadOutcome::Unreadable;
            f.why = problem;
            return f;
        case TextFile::Outcome::Read:
            break;
    }
    if (auto newer = StoreFormat::NewerVersion(f.bytes)) {
        f.outcome = ReadOutcome::Newer;
        f.version = *newer;
        f.why = "was saved by a newer version of the game (format version " +
                std::to_string(*newer) + "; this build reads version " +
                std::to_string(StoreFormat::Version()) + "): update the game to go on with it";
        return f;
    }
    f.outcome =
        StoreFormat::Decode(f.bytes, f.entries, f.error) ? ReadOutcome::Read : ReadOutcome::Damaged;
    return f;
}

bool Unjudged(const LoadedFile& f) {
    return f.outcome == ReadOutcome::Unreadable || f.outcome == ReadOutcome::Newer;
}

// Renames a damaged file to "<file>.damaged-<n>" with the first n not taken, so that earlier
// ones stay to be looked at. Returns the new name, or nullopt with error set.
std::optional<fs::path> KeepAside(const fs::path& file, std::string& error) {
    for (int n = 1; n <= 100000; ++n) {
        fs::path aside = file.string() + ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
        if (::rename(file.c_str(), aside.c_str()) != 0) {
            error = std::system_category().message(errno);
            return std::nullopt;
        }
        return aside;
    }
    error = "every name up to .damaged-100000 is taken";
    return std::nullopt;
}

// A store file (or its backup) that can't be opened or read, or that a newer version of the
// game wrote, may be the player's progress: nothing is renamed and nothing written this run.
// The game plays from the backup if that reads whole, else from an empty store.
KeyValueStore::OpenStatus OpenUntouched(const fs::path& file, LoadedFile& main, LoadedFile& backup,
                                        const fs::path& backupFile, StoreEntries& values) {
    std::string line = "Store file " + Quoted(file);
    if (Unjudged(main))
        line += " " + main.why;
    else if (main.outcome == ReadOutcome::Missing)
        line += " is missing";
    else
        line += " is damaged: " + main.error;
    if (Unjudged(backup)) line += "; its backup " + Quoted(backupFile) + " " + backup.why;
    line += "; nothing was moved or written";
    if (backup.outcome == ReadOutcome::Read) {
        values = std::move(backup.entries);
        line += "; playing from the backup " + Quoted(backupFile) + " without saving";
    } else {
        line += "; playing from an empty store without saving";
    }
    Log::Error(line);
    if (main.outcome == ReadOutcome::Newer || backup.outcome == ReadOutcome::Newer) {
        SavedFiles::WillNotBeKept(
            "the saved game is from a newer version; update the game to go on with it");
        return KeyValueStore::OpenStatus::Newer;
    }
    const int err = main.outcome == ReadOutcome::Unreadable ? main.errorNumber : backup.errorNumber;
    SavedFiles::WillNotBeKept("the saved game can't be opened (" + SavedFiles::PlainReason(err) +
                              ")");
    return KeyValueStore::OpenStatus::Unreadable;
}

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() {
    Close();
}

KeyValueStore::OpenStatus KeyValueStore::Open(const fs::path& dataDir, std::string_view fileName) {
    Close();
    _values.clear();
    _dirty = false;
    _reportedFailed = 0;
    _lastWriteFailed = false;
    _reportedError.clear();

    fs::path folder = dataDir.empty() ? fs::path(".") : dataDir;
    _file = folder / fileName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec && !fs::is_directory(folder, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        Log::Error("Store folder " + Quoted(folder) + " cannot be used (" + ec.message() +
                   "); nothing will be saved this run");
        SavedFiles::WillNotBeKept(SavedFiles::PlainReason(ec.value()));
        return OpenStatus::MemoryOnly;
    }
    // Only one program at a time may use the folder: a second copy of the game would write its
    // own progress over the first's through the same temporary file.
    _folderLock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_folderLock >= 0 && ::flock(_folderLock, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(_folderLock);
        _folderLock = -1;
        if (err == EWOULDBLOCK) {
            Log::Error("Data folder " + Quoted(folder) +
                       " is in use by another copy of the game; close it first (nothing was read "
                       "or saved)");
            return OpenStatus::InUse;
        }
        // A file system without locks: nothing to guard with; carry on as before.
    }
    // A temporary file is what a write cut short left behind; it is never read.
    fs::remove(StoreWriter::TempPath(_file), ec);
    fs::remove(StoreWriter::BackupTempPath(_file), ec);

    LoadedFile main = LoadFile(_file);
    if (main.outcome == ReadOutcome::Read) {
        _values = std::move(main.entries);
        _writer = std::make_unique<StoreWriter>(_file, std::move(main.bytes));
        return OpenStatus::Loaded;
    }

    const fs::path backupFile = StoreWriter::BackupPath(_file);
    // Only a damaged file is worth looking past: with no file at all and no backup it is a first
    // run.
    LoadedFile backup = LoadFile(backupFile);
    if (main.outcome == ReadOutcome::Missing && backup.outcome == ReadOutcome::Missing) {
        _writer = std::make_unique<StoreWriter>(_file, std::nullopt);
        return OpenStatus::Created;
    }
    if (Unjudged(main) || Unjudged(backup))
        return OpenUntouched(_file, main, backup, backupFile, _values);

    // A damaged file is only ever renamed; if even that fails, this run must not write over it.
    bool canWrite = true;
    std::string line = "Store file " + Quoted(_file);
    if (main.outcome == ReadOutcome::Missing) {
        line += " is missing";
    } else {
        line += " is damaged: " + main.error;
        std::string renameError;
        if (auto aside = KeepAside(_file, renameError)) {
            line += "; kept it as " + Quoted(*aside);
        } else {
            line += "; could not rename it aside (" + renameError + ")";
            canWrite = false;
        }
    }
    std::string backupLine;
    OpenStatus status;
    if (backup.outcome == ReadOutcome::Read) {
        _values = std::move(backup.entries);
        line += "; loaded the backup " + Quoted(backupFile);
        status = OpenStatus::Recovered;
    } else if (backup.outcome == ReadOutcome::Missing) {
        line += "; there is no backup, starting with an empty store";
        status = OpenStatus::Reset;
    } else {
        line += main.outcome == ReadOutcome::Missing
                    ? "; the backup is damaged, starting with an empty store"
                    : "; the backup is damaged too, starting with an empty store";
        backupLine = "Store backup " + Quoted(backupFile) + " is damaged: " + backup.error;
        std::string renameError;
        if (auto aside = KeepAside(backupFile, renameError)) {
            backupLine += "; kept it as " + Quoted(*aside);
        } else {
            backupLine += "; could not rename it aside (" + renameError + ")";
            canWrite = false;
        }
        status = OpenStatus::Reset;
    }
    if (!canWrite) line += "; nothing will be saved this run";
    Log::Error(line);
    if (!backupLine.empty()) Log::Error(backupLine);
    if (!canWrite) {
        SavedFiles::WillNotBeKept("its saved game can't be moved aside");
        return OpenStatus::MemoryOnly;
    }

    // The file is gone (renamed aside) and the backup, if good, stays as it is; writing at once
    // puts a good file back even if nothing changes this run.
    _writer = std::make_unique<StoreWriter>(_file, std::nullopt);
    _dirty = true;
    return status;
}

void KeyValueStore::Close() {
    if (_writer) {
        Flush();
        _writer.reset();
    }
    if (_folderLock >= 0) {
        ::close(_folderLock);  // lets the lock go
        _folderLock = -1;
    }
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

bool KeyValueStore::Put(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), value);
        return true;
    }
    // Floats compare by bits: -0 replacing 0 is a change, a NaN replacing the same NaN is not.
    auto bits = [](const Value& v) {
        return v.index() == 0 ? static_cast<std::uint32_t>(std::get<0>(v))
                              : std::bit_cast<std::uint32_t>(std::get<1>(v));
    };
    if (it->second.index() == value.index() && bits(it->second) == bits(value)) return false;
    it->second = value;
    return true;
}

void KeyValueStore::Set(std::string_view key, Value value) {
    _dirty |= Put(key, value);
    if (_writeListener) _writeListener(key, value);
}

void KeyValueStore::Write(const StoreBatch& batch) {
    // All in memory before anyone hears of any: a listener that looks at the store (or stops the
    // program) finds the whole batch there.
    for (const auto& [key, value] : batch._values) _dirty |= Put(key, value);
    if (_writeListener)
        for (const auto& [key, value] : batch._values) _writeListener(key, value);
}

StoreBatch& StoreBatch::SetInt(std::string_view key, std::int32_t value) {
    _values.emplace_back(std::string(key), value);
    return *this;
}

StoreBatch& StoreBatch::SetFloat(std::string_view key, float value) {
    _values.emplace_back(std::string(key), value);
    return *this;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

void KeyValueStore::EndOfFrame() {
    if (!_writer) return;
    ReportWriterStatus();
    if (!_dirty || !KeepFolder()) return;
    _writer->Submit(StoreFormat::Encode(_values));
    _dirty = false;
}

bool KeyValueStore::Flush() {
    if (!_writer) return false;
    ReportWriterStatus();
    if (_dirty || _lastWriteFailed) {
        if (!KeepFolder()) return false;
        _writer->Submit(StoreFormat::Encode(_values));
        _dirty = false;
    }
    _writer->Wait();
    ReportWriterStatus();
    return !_lastWriteFailed;
}

// The data folder can go while the game runs (a player clearing it out). The next write makes
// it again and locks the new one; or, if another copy of the game has made it and holds it
// meanwhile, this one stops saving rather than write over that one's progress.
bool KeyValueStore::KeepFolder() {
    if (_folderLock < 0) return true;  // a file system without locks: nothing to keep
    const fs::path folder = _file.parent_path();
    struct stat held {
    }, now{};
    if (::fstat(_folderLock, &held) == 0 && ::stat(folder.c_str(), &now) == 0 &&
        held.st_dev == now.st_dev && held.st_ino == now.st_ino)
        return true;
    std::error_code ec;
    const bool made = fs::create_directories(folder, ec);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;  // the write fails and is reported as any failed write
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        Log::Error("Data folder " + Quoted(folder) +
                   " was made again by another copy of the game, which holds it now; nothing "
                   "more will be saved this run");
        SavedFiles::WillNotBeKept("the game is open twice");
        _writer.reset();
        return false;
    }
    ::close(_folderLock);
    _folderLock = fd;
    if (made) Log::Info("Data folder " + Quoted(folder) + " was gone; made it again");
    return true;
}

void KeyValueStore::ReportWriterStatus() {
    StoreWriter::Status s = _writer->GetStatus();
    // A run of failures is reported once, not once a frame, even when its reason changes from
    // one write to the next; the line after it says when saving works again.
    if (s.failed > _reportedFailed && _reportedError.empty()) {
        Log::Error(s.lastFailure);
        SavedFiles::SavingFailed(SavedFiles::PlainReason(s.lastFailureErrno));
        _reportedError = s.lastFailure;
    }
    _reportedFailed = s.failed;
    if (s.finished == 0) return;
    _lastWriteFailed = !s.lastError.empty();
    if (!_lastWriteFailed && !_reportedError.empty()) {
        Log::Info("Store file " + Quoted(_file) + " is saved again");
        SavedFiles::SavingWorks();
        _reportedError.clear();
    }
}

void KeyValueStore::SetWriteListener(WriteListener listener) {
    _writeListener = std::move(listener);
}

KeyValueStore::Stats KeyValueStore::GetStats() const {
    if (!_writer) return {};
    StoreWriter::Status s = _writer->GetStatus();
    return {s.submitted, s.written, s.failed};
}

void KeyValueStore::SetBeforeWriteHook(std::function<void()> hook) {
    if (_writer) _writer->SetBeforeWriteHook(std::move(hook));
}
