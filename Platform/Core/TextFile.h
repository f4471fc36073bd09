#pragma once
// The one way the game reads a file from disk: whole, into memory, with a size limit.
//
// Only regular files are read. Opening never blocks (a FIFO or a device in a file's place
// would hang the game at start, or feed it without end), and a file over the limit its
// caller gives is refused rather than read: the limit suits the kind of file. Messages name
// the file: "<file>: <problem>".

#include <cstddef>
#include <filesystem>
#include <string>

namespace TextFile {
// Limits by kind of file, for callers that have no better figure of their own.
inline constexpr std::size_t SmallFileLimit = 1u << 20;   // settings, answers, tuning: 1 MiB
inline constexpr std::size_t LargeFileLimit = 64u << 20;  // fonts, scripts: 64 MiB

enum class Outcome {
    Read,
    Missing,
    Failed,      // what is there is no file of this kind: a folder, a FIFO, one over the limit
    Unreadable,  // it could not be opened or read (too many open files, permission refused, an
                 // I/O error): what it holds is unknown, and it may be fine
};

// Reads the file into bytes. On Missing, Failed and Unreadable, problem says why, without the
// file's name ("can't be read: no such file", "can't be read: it is a folder, not a file", "can't
// be read: it is larger than the limit of 1048576 bytes for this kind of file", "can't be read
// (Permission denied)"...); on Unreadable, errorNumber (when given) gets the errno.
Outcome Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
             std::string& problem, int* errorNumber = nullptr);
}  // namespace TextFile

// Reads a whole file as text; on failure, false and a message naming the file.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error,
                  std::size_t maxBytes = TextFile::SmallFileLimit);
