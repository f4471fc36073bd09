#pragma once
// The options every program on the engine shares (the driver, the data folder, the input
// script and trace, the seed, the time limit, today's date), and a way for the program to add its
// own. A bad argument gives a message naming the option and what is wrong with it ("--seed: ..."),
// and the program exits with status 2 without touching any stored value.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/CalendarDate.h"

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::string dataDir;                // --data-dir; empty: the per-user data folder
    std::string scriptPath;             // --script; "-" for standard input
    std::string tracePath;              // --trace; "-" for standard output
    uint64_t seed = 1;                  // --seed
    bool seedGiven = false;             // --seed was on the command line
    double seconds = 600;               // --seconds
    bool secondsGiven = false;          // --seconds was on the command line
    std::string screenshotPath;         // --screenshot FILE
    int width = 540, height = 960;      // --size WxH: the picture or the window, in pixels
    std::optional<CalendarDate> today;  // --today YYYY-MM-DD: the date taken for today

    // One of the program's own options, which takes a value: read keeps it, or answers false
    // with what is wrong with it ("'x' is not ..."), which follows the option's name.
    struct Option {
        std::string_view name;
        std::function<bool(const std::string& value, std::string& problem)> read;
    };

    // Parses argv, the engine's options and the program's; on failure returns nothing and
    // sets error.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                            std::span<const Option> programOptions,
                                            std::string& error);
    // A whole number from 0 up, written in decimal with nothing around it.
    static bool ParseWholeNumber(const std::string& text, uint64_t& out);
    // A finite number, with nothing around it.
    static bool ParseNumber(const std::string& text, double& out);
};
