/*
 * Passes each log line to the registered sinks and, when echo is on or no sink exists, to standard
 * error. One mutex guards the sink list, the id counter and the echo flag. LogRecorder is itself a
 * sink, keeping lines from its constructor to its destructor.
 */
#include "Platform/Core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
// Services may log from worker threads before their work reaches the main thread.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int g_nextSinkId = 1;
bool g_echo = true;
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    std::vector<SinkEntry> sinks;
    bool echo;
    {
        // Sinks run on a copy after the lock is released, so one may log or add and remove sinks
        // without deadlocking. A sink removed meanwhile can still receive this line.
        std::lock_guard lock(SinkMutex());
        sinks = Sinks();
        echo = g_echo || sinks.empty();
    }
    if (echo) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
    }
    for (auto& s : sinks) s.sink(level, text);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    int id = g_nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(SinkMutex());
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetEchoToStderr(bool echo) {
    std::lock_guard lock(SinkMutex());
    g_echo = echo;
}

LogRecorder::LogRecorder() {
    // The sink captures this, so the recorder cannot be copied and must unregister when destroyed.
    _sinkId = Log::AddSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogRecorder::~LogRecorder() {
    Log::RemoveSink(_sinkId);
}

int LogRecorder::Count(std::string_view text) const {
    int n = 0;
    for (auto& l : _lines)
        if (l.text == text) ++n;
    return n;
}

bool LogRecorder::HasError(std::string_view text) const {
    for (auto& l : _lines)
        if (l.level == LogLevel::Error && l.text == text) return true;
    return false;
}

bool LogRecorder::Contains(std::string_view fragment) const {
    for (auto& l : _lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}
