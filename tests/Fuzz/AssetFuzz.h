#pragma once
// Shared by the asset targets: every file is read as "fuzz.json", and a refusal must name it
// ("fuzz.json: <field>: <why>"). The log's lines are kept from standard error, where
// thousands a second would slow the run down.
#include <cstdlib>
#include <string>
#include <string_view>

#include "Platform/Core/Log.h"

inline constexpr std::string_view FuzzSource = "fuzz.json";

inline void RefusalNamesTheFile(const std::string& error) {
    if (error.size() <= FuzzSource.size() + 2 ||
        error.compare(0, FuzzSource.size(), FuzzSource) != 0 ||
        error.compare(FuzzSource.size(), 2, ": ") != 0)
        std::abort();
}

// Keeps the log quiet and, while it lives, checks that every error line names the file.
class QuietLog {
public:
    QuietLog() {
        Log::SetEchoToStderr(false);
        _sink = Log::AddSink([](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error && text.substr(0, FuzzSource.size()) != FuzzSource)
                std::abort();
        });
    }
    ~QuietLog() { Log::RemoveSink(_sink); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    int _sink = 0;
};
