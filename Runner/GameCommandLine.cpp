/*
 * Gives the engine's parser a table of the game's own options, whose handlers check each value and
 * store it straight into the result being built. The engine's fields come back as a separate
 * object and are merged in last.
 */
#include "Runner/GameCommandLine.h"

#include <cstdint>

const char* GameCommandLine::Usage() {
    return "usage: threadlock [--headless] [--data-dir DIR] [--levels DIR] [--script FILE|-] "
           "[--trace FILE|-]\n"
           "                  [--seed N] [--seconds S] [--autoplay N] [--plan-seconds S] "
           "[--screenshot FILE] [--size WxH]\n"
           "                  [--today YYYY-MM-DD]\n";
}

std::optional<GameCommandLine> GameCommandLine::Parse(const std::vector<std::string>& args,
                                                      std::string& error) {
    GameCommandLine game;
    const CommandLine::Option own[] = {
        {"--levels",
         [&game](const std::string& value, std::string&) {
             game.levelsDir = value;
             return true;
         }},
        {"--autoplay",
         [&game](const std::string& value, std::string& problem) {
             uint64_t n = 0;
             // Refusing 0 leaves autoplay's default of 0 to mean that no autoplay was asked for,
             // and the upper bound keeps the cast to int in range: 1000000 passes, 1000001 does
             // not.
             if (!ParseWholeNumber(value, n) || n < 1 || n > 1'000'000) {
                 problem = "'" + value + "' is not a number of levels from 1 to 1000000";
                 return false;
             }
             game.autoplay = static_cast<int>(n);
             return true;
         }},
        {"--plan-seconds",
         [&game](const std::string& value, std::string& problem) {
             if (!ParseNumber(value, game.planSeconds) || game.planSeconds <= 0 ||
                 game.planSeconds > 1e6) {
                 problem = "'" + value + "' is not a number of seconds above 0 and up to 1000000";
                 return false;
             }
             return true;
         }},
    };
    std::optional<CommandLine> engine = CommandLine::Parse(args, own, error);
    if (!engine) return std::nullopt;
    // Assigns the base part alone, so levelsDir, autoplay and planSeconds keep what the handlers
    // stored.
    static_cast<CommandLine&>(game) = *engine;
    return game;
}
