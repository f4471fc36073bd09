#pragma once
// The engine's log: ordinary lines and error lines.
//
// Every line goes to every registered sink, in registration order, on the calling thread.
// With no sink registered, lines go to standard error. Tests and the trace recorder add a
// sink to read what the game wrote; the handle returned by AddSink removes it again.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel level, std::string_view text)>;

    // An ordinary line.
    static void Info(std::string_view text);
    // An error line: unexpected data, a failed service, a bad file.
    static void Error(std::string_view text);
    // Writes one line at the given level.
    static void Write(LogLevel level, std::string_view text);

    // Adds a sink; returns its id for RemoveSink.
    static int AddSink(Sink sink);
    // Removes a sink; an unknown id does nothing.
    static void RemoveSink(int id);
    // Whether lines also go to standard error while sinks are registered (default true).
    static void SetEchoToStderr(bool echo);
};

// Records every line while it lives: the small fixture tests use to read the log.
class LogRecorder {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    // How many lines have exactly this text (at any level).
    int Count(std::string_view text) const;
    // Whether an error line with exactly this text was written.
    bool HasError(std::string_view text) const;
    // Whether any line contains this fragment.
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    int _sinkId;
};
