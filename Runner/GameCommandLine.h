#pragma once
// The threadlock program's command line: the engine's options (Platform/App/CommandLine.h)
// and the game's own: the level pack to play and the built-in player.

#include <optional>
#include <string>
#include <vector>

#include "Platform/App/CommandLine.h"

struct GameCommandLine : CommandLine {
    std::string levelsDir;    // --levels; empty: the bundled pack
    int autoplay = 0;         // --autoplay N
    double planSeconds = 20;  // --plan-seconds S: wall time the autoplayer may plan one level

    // Parses argv; on failure returns nothing and sets error.
    static std::optional<GameCommandLine> Parse(const std::vector<std::string>& args,
                                                std::string& error);
    static const char* Usage();
};
