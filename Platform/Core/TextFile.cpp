/*
 * Reads a whole file into memory through POSIX calls and sorts what went wrong into the outcomes
 * callers act on. Read opens the path without blocking, checks type and size on the open
 * descriptor rather than on the path, then reads in blocks while watching the limit. Its failure
 * exits after opening go through two lambdas that close the descriptor and empty the output, so no
 * partial content gets out. ReadTextFile wraps it for callers that want a bool and a message.
 */
#include "Platform/Core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {
std::string LimitProblem(std::size_t maxBytes) {
    return "can't be read: it is larger than the limit of " + std::to_string(maxBytes) +
           " bytes for this kind of file";
}
}  // namespace

TextFile::Outcome TextFile::Read(const std::filesystem::path& file, std::size_t maxBytes,
                                 std::string& bytes, std::string& problem, int* errorNumber) {
    bytes.clear();
    auto unreadable = [&](int err) {
        problem = "can't be read (" + std::system_category().message(err) + ")";
        if (errorNumber) *errorNumber = err;
        return Outcome::Unreadable;
    };
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer; it is refused below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            problem = "can't be read: no such file";
            return Outcome::Missing;
        }
        return unreadable(errno);
    }
    auto fail = [&](std::string why) {
        ::close(fd);
        bytes.clear();
        problem = std::move(why);
        return Outcome::Failed;
    };
    // The code arrives as an argument, so errno has been read before close can overwrite it.
    auto failToRead = [&](int err) {
        ::close(fd);
        bytes.clear();
        return unreadable(err);
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) return failToRead(errno);
    if (S_ISDIR(info.st_mode)) return fail("can't be read: it is a folder, not a file");
    if (!S_ISREG(info.st_mode)) return fail("can't be read: it is not a regular file");
    // A size equal to the limit passes; a larger one is refused before memory is reserved.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return fail(LimitProblem(maxBytes));
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 14];
    for (;;) {
        // Blocks are 16384 bytes: with a limit of 1048576, 64 full blocks fit exactly, and one
        // more byte in the next read is refused.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before it got data; nothing is lost by trying again.
            if (errno == EINTR) continue;
            return failToRead(errno);
        }
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            return fail(LimitProblem(maxBytes));
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return Outcome::Read;
}

bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error,
                  std::size_t maxBytes) {
    std::string problem;
    if (TextFile::Read(file, maxBytes, text, problem) == TextFile::Outcome::Read) return true;
    error = file.string() + ": " + problem;
    return false;
}
