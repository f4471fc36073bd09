/*
 * Writes what happens during a run as JSON, one object per line, to a file, standard output or a
 * string in memory. Open and OpenInMemory first close any earlier trace, then Attach hooks the
 * recorder into the log, the scene loader, events, sound, haptics, ads, analytics and consent;
 * store writes come in through RecordStoreWrite. All of them end in Write, which stamps the clock
 * and frame. The static hooks find the recorder through s_current, so one recorder at a time gets
 * their lines. Close undoes the hooks before letting go of the file.
 */
#include "Platform/App/TraceRecorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "Platform/App/Engine.h"
#include "Platform/Audio/AudioBackend.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"
#include "Platform/Events/Event.h"
#include "Platform/Services/Haptics.h"
#include "Platform/Services/LocalAnalytics.h"
#include "Platform/Services/SimulatedAdNetwork.h"
#include "Platform/Services/SimulatedConsent.h"

TraceRecorder::~TraceRecorder() {
    Close();
}

bool TraceRecorder::Open(const std::string& path) {
    Close();
    _path = path;
    _writeFailure.clear();
    if (path == "-") {
        _file = stdout;
        _ownsFile = false;
    } else {
        _file = std::fopen(path.c_str(), "w");
        if (!_file) {
            Log::Error("Trace file " + path + " can't be opened for writing");
            return false;
        }
        _ownsFile = true;
        // A file on a full disk is found out now, before the run, rather than in a buffer:
        // one byte written, flushed and taken back. (A device or a pipe can't take a byte
        // back; a failure there is found at the first write that reaches it.)
        struct stat info {};
        if (::fstat(::fileno(_file), &info) == 0 && S_ISREG(info.st_mode)) {
            const bool written = std::fputc('\n', _file) != EOF && std::fflush(_file) == 0;
            const int err = errno;
            // Truncating doesn't move the file position, so without the seek the first line would
            // start at offset 1 after a zero byte.
            if (!written || ::ftruncate(::fileno(_file), 0) != 0 ||
                std::fseek(_file, 0, SEEK_SET) != 0) {
                Log::Error("Trace file " + path + " can't be written (" +
                           std::system_category().message(err) + ")");
                std::fclose(_file);
                _file = nullptr;
                return false;
            }
        }
    }
    Attach();
    return true;
}

void TraceRecorder::OpenInMemory() {
    Close();
    _inMemory = true;
    Attach();
}

void TraceRecorder::Attach() {
    _attached = true;
    // Set before the hooks go in, since those that capture nothing look it up when called and drop
    // the line if it is null.
    s_current = this;
    Events::SetRaiseObserver(&TraceRecorder::OnRaise);
    _logSink = Log::AddSink([this](LogLevel level, std::string_view text) {
        Fields f;
        f["level"] = level == LogLevel::Error ? "error" : "info";
        f["text"] = std::string(text);
        Write("log", f);
    });
    World::SetSceneLoadedListener([this](int index) {
        Fields f;
        f["loaded"] = index;
        Write("scene", f);
    });
    AudioBackend::SetPlayListener([](const AudioClip& clip) {
        if (!s_current) return;
        Fields f;
        f["name"] = clip.name;
        s_current->Write("sound", f);
    });
    Haptics::SetListener([](HapticPreset preset, bool on) {
        if (!s_current) return;
        Fields f;
        f["preset"] = std::string(HapticPresetName(preset));
        f["on"] = on;
        s_current->Write("haptic", f);
    });
    SimulatedAdNetwork::SetListener(
        [](AdFormat format, std::string_view what, const AdRequest* request) {
            if (!s_current) return;
            Fields f;
            f["format"] = std::string(SimulatedAdNetwork::FormatName(format));
            f["what"] = std::string(what);
            // The request carries the opposite flag, so it is inverted; without a request the
            // field is left out.
            if (request) f["personalized"] = !request->nonPersonalizedAds;
            s_current->Write("ad", f);
        });
    LocalAnalytics::SetListener([](const nlohmann::ordered_json& event) {
        if (s_current) s_current->Write("analytics", event);
    });
    SimulatedConsent::SetListener(
        [](std::string_view what, ConsentStatus status, std::string_view answer) {
            if (!s_current) return;
            Fields f;
            f["what"] = std::string(what);
            f["status"] = std::string(ConsentStatusName(status));
            if (!answer.empty()) f["answer"] = std::string(answer);
            s_current->Write("consent", f);
        });
}

void TraceRecorder::Close() {
    // A second call, such as the destructor's after an explicit Close, does nothing.
    if (!_attached) return;
    _attached = false;
    // If a later recorder has attached since, s_current and the listeners are its own and must
    // stay.
    if (s_current == this) {
        s_current = nullptr;
        // The listeners belong to the run: they went with it if it has ended.
        if (Engine::Current()) {
            Events::SetRaiseObserver(nullptr);
            World::SetSceneLoadedListener(nullptr);
            AudioBackend::SetPlayListener(nullptr);
            Haptics::SetListener(nullptr);
            SimulatedAdNetwork::SetListener(nullptr);
            LocalAnalytics::SetListener(nullptr);
            SimulatedConsent::SetListener(nullptr);
        }
    }
    Log::RemoveSink(_logSink);
    if (_file) {
        // Lines still in the buffer may fail only here. StopOnWriteFailure closes an owned file
        // itself, so the other branch must not run as well.
        if (std::fflush(_file) != 0 && _writeFailure.empty()) {
            StopOnWriteFailure();
        } else if (_ownsFile) {
            std::fclose(_file);
        }
    }
    _file = nullptr;
    _inMemory = false;
}

void TraceRecorder::Write(std::string_view kind, const Fields& fields) {
    if (!IsOpen() || _writing) return;
    _writing = true;  // a failure while writing must not write about itself forever
    Fields line;
    // Nanoseconds to seconds: 1500000000 is written as 1.5.
    line["t"] = static_cast<double>(Time::RunTimeNs()) / 1e9;
    line["frame"] = Time::StepCount();
    // The game's clock stands still under a full-screen advertisement; from then on it lags.
    if (Time::TimeNs() != Time::RunTimeNs())
        line["game_t"] = static_cast<double>(Time::TimeNs()) / 1e9;
    line["kind"] = std::string(kind);
    // Copied after the stamps, so a field named t, frame or kind would replace the stamp's value.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Invalid UTF-8 becomes the replacement character; the default handler would throw from inside
    // a listener.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    if (_file) {
        // fwrite may only fill a buffer, so a failure can surface some lines later than the text
        // it concerns.
        if (std::fwrite(text.data(), 1, text.size(), _file) != text.size() || std::ferror(_file))
            StopOnWriteFailure();
    } else {
        _memory += text;
    }
    _writing = false;
}

void TraceRecorder::StopOnWriteFailure() {
    // Read first, because fclose may change errno; a zero is reported as EIO so the message still
    // names an error.
    const int err = errno;
    _writeFailure = "Trace file " + _path + " can't be written (" +
                    std::system_category().message(err != 0 ? err : EIO) +
                    "); the trace stops here";
    if (_ownsFile) std::fclose(_file);
    _file = nullptr;
    // The run goes on without its trace; the line reaches the log's other sinks (standard
    // error) while this one, closed, writes nothing more.
    Log::Error(_writeFailure);
}

void TraceRecorder::OnRaise(const char* channel, const char* event,
                            const std::string& payloadJson) {
    if (!s_current) return;
    Fields f;
    f["channel"] = channel;
    f["event"] = event;
    if (!payloadJson.empty()) {
        // Parsed with exceptions off: text that isn't valid JSON comes back discarded and is kept
        // as a plain string, so the event isn't lost.
        Fields payload = Fields::parse(payloadJson, nullptr, false);
        f["payload"] = payload.is_discarded() ? Fields(payloadJson) : payload;
    }
    s_current->Write("event", f);
}

void TraceRecorder::RecordStoreWrite(std::string_view key,
                                     std::variant<std::int32_t, float> value) {
    if (!s_current) return;
    Fields f;
    f["key"] = std::string(key);
    // The visitor keeps the value's type: an int 3 is written as 3, a float 3 as 3.0, and 0.1f
    // widens to 0.10000000149011612.
    std::visit([&](auto v) { f["value"] = v; }, value);
    s_current->Write("store", f);
}
