#pragma once
// Fault runs: the real threadlock program, headless, in a fresh folder per test (removed
// afterwards), with something broken in its data folder, its level pack or its script; and
// readers for what it left behind (its trace, its store file, its output).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Platform/Store/StoreFormat.h"

namespace faults {
namespace fs = std::filesystem;
using json = nlohmann::json;

// Level 0 of the shipped pack (screws 0 [2,2,2,5], 1 [2,5,5,5], 2 [], one spare) played to
// its win: the start screen's tap, then 0->2, 1->2 (three nuts: 2 completes), 1->0 (0
// completes: the win). The lines that follow the win come from each test.
inline std::string WinLevel0(const std::string& adsLine) {
    return fmt::format(R"({{"t":0,"ads":{}}}
{{"t":1.5,"tap":{{"x":540,"y":960}}}}
{{"t":2.0,"tap":{{"screw":0}}}}
{{"t":2.2,"tap":{{"screw":2}}}}
{{"t":3.0,"tap":{{"screw":1}}}}
{{"t":3.2,"tap":{{"screw":2}}}}
{{"t":4.5,"tap":{{"screw":1}}}}
{{"t":4.7,"tap":{{"screw":0}}}}
)",
                       adsLine);
}

// The name of the main level record shown for a stored level below the pack's 60 main levels.
inline std::string MainLevelName(int level) {
    return fmt::format("Level_{:03}", level);
}

// --- the trace ---

inline std::vector<json> ReadTrace(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(json::parse(line));
    return lines;
}

// The snapshot line written at run time t (to the frame), or nullptr.
inline const json* SnapshotAt(const std::vector<json>& lines, double t) {
    for (const json& l : lines)
        if (l["kind"] == "snapshot" && std::abs(l["t"].get<double>() - t) < 0.02) return &l;
    return nullptr;
}

inline bool IsEvent(const json& l, std::string_view event) {
    return l["kind"] == "event" && l["event"] == event;
}

inline int CountEvents(const std::vector<json>& trace, std::string_view event) {
    int n = 0;
    for (const json& l : trace) n += IsEvent(l, event);
    return n;
}

// Texts of the error lines of the log.
inline std::vector<std::string> ErrorLines(const std::vector<json>& trace) {
    std::vector<std::string> errors;
    for (const json& l : trace)
        if (l["kind"] == "log" && l["level"] == "error") errors.push_back(l["text"]);
    return errors;
}

// Whether some error line holds every one of these fragments.
inline bool HasErrorWith(const std::vector<json>& trace,
                         std::initializer_list<std::string_view> fragments) {
    for (const std::string& text : ErrorLines(trace)) {
        bool all = true;
        for (std::string_view f : fragments) all = all && text.find(f) != std::string::npos;
        if (all) return true;
    }
    return false;
}

// The level records the game showed, in order (OnLevelDataSelected).
inline std::vector<std::string> LevelsShown(const std::vector<json>& trace) {
    std::vector<std::string> names;
    for (const json& l : trace)
        if (IsEvent(l, "OnLevelDataSelected")) names.push_back(l["payload"]);
    return names;
}

// What the events say the run added to the store: money (OnMoneyAdded) and levels (the three
// flows that move on to the next level).
struct Added {
    int64_t money = 0;
    int levels = 0;
};
inline Added AddedByEvents(const std::vector<json>& trace) {
    Added a;
    for (const json& l : trace) {
        if (IsEvent(l, "OnMoneyAdded")) a.money += l["payload"].get<int64_t>();
        if (IsEvent(l, "OnNextLevelButtonClicked") ||
            IsEvent(l, "OnRewardedNextLevelButtonClicked") ||
            IsEvent(l, "OnRewardedRestartLevelButtonClicked"))
            ++a.levels;
    }
    return a;
}

// --- files ---

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& p, std::string_view bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A store file's entries, read as the game reads them; nullopt (with why) when it is damaged.
inline std::optional<StoreEntries> DecodeStore(const fs::path& file, std::string* why = nullptr) {
    StoreEntries entries;
    std::string error;
    if (!StoreFormat::Decode(ReadFile(file), entries, error)) {
        if (why) *why = error;
        return std::nullopt;
    }
    return entries;
}

inline int32_t StoredLevel(const StoreEntries& e) {
    auto it = e.find("Level");
    return it == e.end() ? 0 : std::get<int32_t>(it->second);
}
inline float StoredMoney(const StoreEntries& e) {
    auto it = e.find("Money");
    return it == e.end() ? 0.0f : std::get<float>(it->second);
}

// --- the program ---

// How the program is started, when not just as it is.
struct Launch {
    bool window = false;   // its window (on SDL's offscreen driver) rather than headless
    std::string limits{};  // shell commands run first in the program's process ("ulimit -s N")
    std::optional<std::vector<std::string>> env{};  // its whole environment, when given
    fs::path cwd{};                                 // the folder it starts in, when given
};

class FaultRun : public ::testing::Test {
protected:
    struct Result {
        int status = -1;  // exit status; -1 when it did not exit normally
        std::string out, err;
    };

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tl_faults_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        data = dir / "data";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // `threadlock --headless ARGS...`, with standard input from /dev/null; the outputs are
    // kept as files in the test's folder.
    Result Run(const std::vector<std::string>& args, const Launch& launch = {}) {
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (!launch.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.cwd.c_str());
        Result r;
        const pid_t pid = Spawn(args, actions, launch);
        posix_spawn_file_actions_destroy(&actions);
        if (pid > 0) r.status = Wait(pid);
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        return r;
    }

    // Plays a script on the test's data folder and gives back its trace; a run that does not
    // end cleanly fails the test with what it wrote on standard error.
    std::vector<json> PlayScript(std::string_view script) {
        const fs::path trace = dir / "trace.jsonl";
        const Result r = Run({"--data-dir", data.string(), "--script", WriteScript(script).string(),
                              "--trace", trace.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return ReadTrace(trace);
    }

    // Starts the program with its standard output on a pipe; the read end comes back in
    // readFd (standard error goes to stderr.txt). Returns the child's pid, or -1. With window
    // set, the game opens its window (on SDL's offscreen driver) rather than running headless,
    // and the pipe is its standard error (standard output goes to stdout.txt).
    pid_t SpawnWithPipe(const std::vector<std::string>& args, int& readFd, bool window = false) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], window ? 2 : 1);
        const fs::path other = dir / (window ? "stdout.txt" : "stderr.txt");
        posix_spawn_file_actions_addopen(&actions, window ? 1 : 2, other.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        Launch launch;
        launch.window = window;
        const pid_t pid = Spawn(args, actions, launch);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        readFd = fds[0];
        return pid;
    }

    // The exit status, or -1 when the child was killed by a signal.
    static int Wait(pid_t pid) {
        int raw = 0;
        while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    fs::path WriteScript(std::string_view text) {
        const fs::path p = dir / "script.jsonl";
        WriteFile(p, text);
        return p;
    }

    // A copy of the shipped level pack in the test's folder, to break.
    fs::path CopyShippedPack() {
        const fs::path pack = dir / "pack";
        fs::copy(THREADLOCK_ASSETS_DIR "/Levels", pack, fs::copy_options::recursive);
        return pack;
    }

    fs::path dir;   // the test's own folder
    fs::path data;  // the data folder the program is given (inside dir)

private:
    static pid_t Spawn(const std::vector<std::string>& args,
                       const posix_spawn_file_actions_t& actions, const Launch& launch) {
        std::vector<std::string> argv;
        // Limits are set by a shell that then becomes the program.
        if (!launch.limits.empty())
            argv = {"/bin/sh", "-c", launch.limits + " && exec \"$0\" \"$@\""};
        argv.push_back(THREADLOCK_PROGRAM);
        if (!launch.window) argv.push_back("--headless");
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        // The window draws with Mesa in software, whose allocations LeakSanitizer would report.
        const std::vector<std::string> windowEnv{"SDL_VIDEODRIVER=offscreen",
                                                 "SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1",
                                                 "ASAN_OPTIONS=detect_leaks=0"};
        std::vector<std::string> env;
        if (launch.env) {
            env = *launch.env;
        } else {
            for (char** e = environ; *e; ++e) env.emplace_back(*e);
        }
        if (launch.window) {
            std::erase_if(env, [&](const std::string& entry) {
                const std::string name = entry.substr(0, entry.find('=') + 1);
                return std::any_of(windowEnv.begin(), windowEnv.end(),
                                   [&](const std::string& w) { return w.rfind(name, 0) == 0; });
            });
            env.insert(env.end(), windowEnv.begin(), windowEnv.end());
        }
        std::vector<char*> rawEnv;
        for (std::string& e : env) rawEnv.push_back(e.data());
        rawEnv.push_back(nullptr);
        pid_t pid = -1;
        if (::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, raw.data(), rawEnv.data()) != 0)
            return -1;
        return pid;
    }
};
}  // namespace faults
