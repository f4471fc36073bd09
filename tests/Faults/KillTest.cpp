// The program killed in the middle of a session: the store it leaves opens without damage, and
// holds the progress up to the last level or so; told to stop by a signal, it quits as it would
// at its end. The tests wait on the program's own output and on the store file's renames,
// never on a timer.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>

#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

constexpr int WinsBeforeKill = 5;

// The program's standard output a line at a time, read with read(2) so that the test can wait
// on it and on other descriptors together.
class LineReader {
public:
    explicit LineReader(int fd) : _fd(fd) {}
    ~LineReader() { ::close(_fd); }
    int Fd() const { return _fd; }
    // The next whole line, or false at the end of the output.
    bool Next(std::string& line) {
        while (true) {
            if (const size_t end = _buffer.find('\n'); end != std::string::npos) {
                line = _buffer.substr(0, end);
                _buffer.erase(0, end + 1);
                return true;
            }
            if (!Fill()) return false;
        }
    }
    // Whether a line is waiting in the buffer already.
    bool Buffered() const { return _buffer.find('\n') != std::string::npos; }

private:
    bool Fill() {
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(_fd, chunk, sizeof chunk)) < 0 && errno == EINTR) {
        }
        if (n <= 0) return false;
        _buffer.append(chunk, static_cast<size_t>(n));
        return true;
    }
    int _fd;
    std::string _buffer;
};

class KillFault : public FaultRun {};

TEST_F(KillFault, StoreOpensCleanAfterASigkillAndKeepsTheProgress) {
    constexpr float MoneyBefore = 1000.0f;
    WriteFile(data / "store.dat",
              StoreFormat::Encode({{"Level", int32_t{0}}, {"Money", MoneyBefore}}));

    // Every rename into the data folder wakes the test: that is how the store's writer puts
    // a new generation in place.
    const int notify = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(notify, 0);
    ASSERT_GE(::inotify_add_watch(notify, data.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);

    int fd = -1;
    const pid_t pid = SpawnWithPipe({"--data-dir", data.string(), "--autoplay", "200"}, fd);
    ASSERT_GT(pid, 0);
    LineReader out(fd);
    int won = 0;
    bool ended = false;
    std::string last;
    auto take = [&](const std::string& line) {
        last = line;
        if (line.rfind("autoplay: ", 0) == 0) ended = true;  // the summary: the session is over
        if (line.rfind("autoplay ", 0) == 0) won += line.find(" won ") != std::string::npos;
    };
    std::string line;
    auto readOne = [&] {
        if (out.Next(line))
            take(line);
        else
            ended = true;
    };
    while (won < WinsBeforeKill && !ended) readOne();
    // Each won level but the last has been left by a next-level flow, which stores the level at
    // once and hands the store to its writer at the end of that frame. The writer works beside
    // the game, which plays a level in a few milliseconds here, so it may be a few levels behind:
    // the kill waits until the file on disk has caught up, or the session ends without it.
    const int wonBeforeWait = won;
    auto storedLevel = [&] {
        const auto stored = DecodeStore(data / "store.dat");
        return stored ? StoredLevel(*stored) : -1;
    };
    while (!ended && storedLevel() < wonBeforeWait - 1) {
        // poll cannot see lines already read into the buffer.
        if (out.Buffered()) {
            readOne();
            continue;
        }
        pollfd waits[2] = {{notify, POLLIN, 0}, {out.Fd(), POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0 && errno != EINTR) break;
        if (waits[0].revents & POLLIN) {
            char events[4096];
            (void)!::read(notify, events, sizeof events);
        }
        if (waits[1].revents & (POLLIN | POLLHUP)) readOne();
    }
    ::close(notify);
    ::kill(pid, SIGKILL);
    const int status = Wait(pid);
    // What the program wrote before it died: a session cut short has no summary line. (Progress
    // lines held back in a buffer until the end would have let the whole session run first.)
    while (!ended && out.Next(line)) take(line);
    ASSERT_GE(won, WinsBeforeKill)
        << "the run ended before " << WinsBeforeKill << " wins; last line: " << last;
    ASSERT_EQ(status, -1) << "it was not killed midway";
    ASSERT_FALSE(ended) << "the session had ended before the kill; last line: " << last;

    // Whatever moment the kill hit, the file and its backup are whole snapshots.
    std::string why;
    const auto stored = DecodeStore(data / "store.dat", &why);
    ASSERT_TRUE(stored) << why;
    if (fs::exists(data / "store.dat.bak")) {
        EXPECT_TRUE(DecodeStore(data / "store.dat.bak", &why)) << why;
    }
    const int32_t level = StoredLevel(*stored);
    const float money = StoredMoney(*stored);
    EXPECT_GE(level, wonBeforeWait - 1);
    EXPECT_GE(money, MoneyBefore);

    // The next run opens it without a word and goes on from there, losing nothing.
    const fs::path trace = dir / "trace.jsonl";
    const Result r =
        Run({"--data-dir", data.string(), "--autoplay", "1", "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> lines = ReadTrace(trace);
    EXPECT_FALSE(HasErrorWith(lines, {"Store"})) << r.err;
    ASSERT_FALSE(LevelsShown(lines).empty());
    EXPECT_EQ(LevelsShown(lines).front(), MainLevelName(level));
    const auto after = DecodeStore(data / "store.dat", &why);
    ASSERT_TRUE(after) << why;
    const Added added = AddedByEvents(lines);
    EXPECT_EQ(StoredLevel(*after), level + added.levels);
    EXPECT_EQ(StoredMoney(*after), money + static_cast<float>(added.money));
}

// The settings' switches and a new privacy answer, given mid-level with the run going on: each
// is on disk while the program still runs (a kill then loses none), and the next run plays by
// them: no sound, no countdown, no personalised advertisement.
TEST_F(KillFault, TheSettingsChoicesAreOnDiskBeforeASigkillAndTheNextRunKeepsThem) {
    // Level 1, whose countdown runs unless the timer is off.
    WriteFile(data / "store.dat", StoreFormat::Encode({{"Level", int32_t{1}}}));
    const int notify = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(notify, 0);
    ASSERT_GE(::inotify_add_watch(notify, data.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    int fd = -1;
    const fs::path script = WriteScript(R"({"t":1.5,"tap":{"x":540,"y":960}}
{"t":3.0,"click":"SettingsController.settingsButton"}
{"t":3.1,"click":"SettingsController.soundButton"}
{"t":3.2,"click":"SettingsController.hapticButton"}
{"t":3.3,"click":"SettingsController.timerButton"}
{"t":3.4,"consent":"decline"}
{"t":3.5,"click":"SettingsController.privacyButton"}
)");
    // Paused under the settings, the steps take microseconds: the run is given a day of run
    // time, some seconds of the machine's, so that it is still running when the test kills it.
    const pid_t pid = SpawnWithPipe(
        {"--data-dir", data.string(), "--script", script.string(), "--seconds", "100000"}, fd);
    ASSERT_GT(pid, 0);
    LineReader out(fd);
    auto allOff = [&] {
        const json consent = json::parse(ReadFile(data / "consent.json"), nullptr, false);
        if (consent.is_discarded() || consent.value("answer", "") != "decline") return false;
        const auto stored = DecodeStore(data / "store.dat");
        if (!stored) return false;
        for (const char* key : {"SoundEffectsStatus", "HapticStatus", "TimerStatus"}) {
            const auto it = stored->find(key);
            if (it == stored->end() || it->second != StoreValue{int32_t{0}}) return false;
        }
        return true;
    };
    // Every rename into the data folder wakes the test, and so does the program's end.
    bool ended = false;
    while (!ended && !allOff()) {
        pollfd waits[2] = {{notify, POLLIN, 0}, {out.Fd(), POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0 && errno != EINTR) break;
        if (waits[0].revents & POLLIN) {
            char events[4096];
            (void)!::read(notify, events, sizeof events);
        }
        std::string line;
        if ((waits[1].revents & (POLLIN | POLLHUP)) && !out.Next(line)) ended = true;
    }
    ::close(notify);
    ::kill(pid, SIGKILL);
    ASSERT_EQ(Wait(pid), -1) << "the run had ended before the choices were on disk";
    ASSERT_TRUE(allOff());

    const std::vector<json> lines = PlayScript(R"({"t":1.5,"tap":{"x":540,"y":960}}
{"t":4.0,"tap":{"screw":0}}
{"t":4.5,"snapshot":true}
{"t":4.6,"quit":true}
)");
    const auto snapshot = std::find_if(lines.begin(), lines.end(),
                                       [](const json& l) { return l["kind"] == "snapshot"; });
    ASSERT_NE(snapshot, lines.end());
    EXPECT_EQ((*snapshot)["store"]["SoundEffectsStatus"], 0);
    EXPECT_EQ((*snapshot)["store"]["HapticStatus"], 0);
    EXPECT_EQ((*snapshot)["store"]["TimerStatus"], 0);
    EXPECT_EQ((*snapshot)["timer"]["countdown"], false);
    EXPECT_NE((*snapshot)["selected"], nullptr) << "the press lifted a nut, silently";
    int loads = 0;
    for (const json& l : lines) {
        EXPECT_NE(l["kind"], "sound") << l.dump();
        if (l["kind"] == "ad" && l["what"] == "load") {
            ++loads;
            EXPECT_EQ(l["personalized"], false) << l.dump();
        }
    }
    EXPECT_GT(loads, 0);
}

// The lines of a trace that must be whole: each one ends in a newline and parses.
std::vector<json> WholeTrace(const std::string& text) {
    std::vector<json> lines;
    EXPECT_TRUE(!text.empty() && text.back() == '\n') << "the trace ends mid-line";
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        json l = json::parse(line, nullptr, false);
        EXPECT_FALSE(l.is_discarded()) << "a cut line: " << line;
        lines.push_back(std::move(l));
    }
    return lines;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "SIGPIPE";
    }
}

bool Logged(const std::vector<json>& trace, const std::string& text) {
    return std::any_of(trace.begin(), trace.end(),
                       [&](const json& l) { return l["kind"] == "log" && l["text"] == text; });
}

class SignalFault : public FaultRun, public ::testing::WithParamInterface<int> {};

// Mid-session, each signal that asks a program to stop runs the quit path: the store holds all
// that the events say was won, the trace is whole, and the status is 128 + the signal.
TEST_P(SignalFault, EndsTheSessionAsQuittingDoes) {
    const int signal = GetParam();
    constexpr float MoneyBefore = 1000.0f;
    WriteFile(data / "store.dat",
              StoreFormat::Encode({{"Level", int32_t{0}}, {"Money", MoneyBefore}}));
    const fs::path trace = dir / "trace.jsonl";
    int fd = -1;
    const pid_t pid = SpawnWithPipe(
        {"--data-dir", data.string(), "--autoplay", "100000", "--trace", trace.string()}, fd);
    ASSERT_GT(pid, 0);
    LineReader out(fd);
    int won = 0;
    bool summary = false;
    std::string line;
    while (won < WinsBeforeKill && out.Next(line)) won += line.find(" won ") != std::string::npos;
    ASSERT_EQ(won, WinsBeforeKill) << "the session ended early";
    ::kill(pid, signal);
    while (out.Next(line)) summary = summary || line.rfind("autoplay: ", 0) == 0;
    EXPECT_EQ(Wait(pid), 128 + signal);
    EXPECT_TRUE(summary) << "no summary of the session";

    const std::vector<json> lines = WholeTrace(ReadFile(trace));
    EXPECT_TRUE(Logged(lines, std::string("Quitting on ") + SignalName(signal)));
    std::string why;
    const auto stored = DecodeStore(data / "store.dat", &why);
    ASSERT_TRUE(stored) << why;
    const Added added = AddedByEvents(lines);
    EXPECT_GE(added.levels, WinsBeforeKill - 1);
    EXPECT_EQ(StoredLevel(*stored), added.levels);
    EXPECT_EQ(StoredMoney(*stored), MoneyBefore + static_cast<float>(added.money));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalFault, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGPIPE),
                         [](const auto& info) { return std::string(SignalName(info.param)); });

// The window too: a hang-up used to kill it outright. Its log comes on standard error, the
// trace goes to a file.
TEST_F(FaultRun, AHangUpEndsTheWindowAsQuittingDoes) {
    const fs::path trace = dir / "trace.jsonl";
    int fd = -1;
    const pid_t pid =
        SpawnWithPipe({"--data-dir", data.string(), "--trace", trace.string()}, fd, true);
    ASSERT_GT(pid, 0);
    LineReader err(fd);
    std::string text, line;
    bool window = false;
    while (!window && err.Next(line)) {
        text += line + "\n";
        window = line.rfind("Window: ", 0) == 0;
    }
    if (!window) {
        Wait(pid);
        GTEST_SKIP() << "no window on SDL's offscreen driver here: " << text;
    }
    ::kill(pid, SIGHUP);
    while (err.Next(line)) text += line + "\n";
    EXPECT_EQ(Wait(pid), 128 + SIGHUP) << text;
    EXPECT_TRUE(Logged(WholeTrace(ReadFile(trace)), "Quitting on SIGHUP")) << text;
}

}  // namespace
}  // namespace faults
