#pragma once
// The program's options. A bad argument gives a message naming the option and what is
// wrong with it, and the program exits with status 2 without touching any stored value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::string dataDir;     // --data-dir; empty: the per-user data folder
    std::string levelsDir;   // --levels; empty: the bundled pack
    std::string scriptPath;  // --script; "-" for standard input
    std::string tracePath;   // --trace; "-" for standard output
    uint64_t seed = 1;       // --seed
    bool seedGiven = false;  // --seed was on the command line
    double seconds = 600;    // --seconds
    bool secondsGiven = false;  // --seconds was on the command line
    int autoplay = 0;        // --autoplay N
    double planSeconds = 20; // --plan-seconds S: wall time the autoplayer may plan one level
    std::string screenshotPath;  // --screenshot FILE

    // Parses argv; on failure returns nothing and sets error.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
