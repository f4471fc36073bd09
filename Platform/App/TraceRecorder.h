#pragma once
// Writes the run's trace: one JSON object a line, each with t (run time in seconds), frame
// (the run's step, the first is 1) and kind, in the order things happen; game_t (the game's
// clock) as well once it differs from t, after a full-screen advertisement.
//
// While it is open it records every raise on a channel (kind "event", before the
// subscribers run), every log line (kind "log") and every scene load (kind "scene"); other
// modules add their own kinds through Write. Sounds played (kind "sound"), haptic presets
// handed over (kind "haptic"), the simulated ad network's calls and answers (kind "ad"), the
// consent flow (kind "consent") and analytics events (kind "analytics") are recorded as well.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

class TraceRecorder {
public:
    using Fields = nlohmann::ordered_json;

    TraceRecorder() = default;
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // Starts writing to a file ("-" for standard output); false with an error line if the
    // file can't be opened or written.
    bool Open(const std::string& path);
    // Starts collecting lines in memory (tests read them with Text()).
    void OpenInMemory();
    void Close();
    bool IsOpen() const { return _file != nullptr || _inMemory; }

    // Writes one line of the given kind with extra fields after t, frame and kind.
    void Write(std::string_view kind, const Fields& fields = Fields::object());
    const std::string& Text() const { return _memory; }
    // A write to the file failed (a full disk, /dev/full...): the trace stopped there, with one
    // error line; empty while all is well.
    const std::string& WriteFailure() const { return _writeFailure; }

    // The recorder that is open now, if any: modules write through it.
    static TraceRecorder* Current() { return s_current; }
    // A key-value store's write listener that writes a "store" line to the open recorder.
    static void RecordStoreWrite(std::string_view key, std::variant<std::int32_t, float> value);

private:
    void Attach();
    // A write to the file failed: says so once and stops writing.
    void StopOnWriteFailure();
    static void OnRaise(const char* channel, const char* event, const std::string& payloadJson);

    std::FILE* _file = nullptr;
    bool _ownsFile = false;
    bool _inMemory = false;
    std::string _memory;
    int _logSink = 0;
    bool _writing = false;
    bool _attached = false;  // listening to the modules (until Close, even after a failed write)
    std::string _path;
    std::string _writeFailure;
    static inline TraceRecorder* s_current = nullptr;
};
