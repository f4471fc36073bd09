// The program's command line: the engine's options and the game's own parse together, a bad
// one is refused with a message naming it, and the engine's parser alone knows none of the
// game's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/App/CommandLine.h"
#include "Runner/GameCommandLine.h"

namespace {

TEST(CommandLine, TheEnginesAndTheGamesOptionsParseTogether) {
    std::string error;
    auto options = GameCommandLine::Parse(
        {"--headless", "--seed", "7", "--levels", "pack", "--autoplay", "3", "--seconds", "2.5",
         "--trace", "-", "--plan-seconds", "1.5", "--size", "1080x2340", "--today", "2028-02-29"},
        error);
    // Stops the test here on a refusal, since every check below reads through options, which then
    // holds nothing.
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->seed, 7u);
    EXPECT_EQ(options->levelsDir, "pack");
    EXPECT_EQ(options->autoplay, 3);
    EXPECT_DOUBLE_EQ(options->seconds, 2.5);
    EXPECT_TRUE(options->secondsGiven);
    // A lone dash is taken as the value of --trace, not as the start of another option.
    EXPECT_EQ(options->tracePath, "-");
    EXPECT_DOUBLE_EQ(options->planSeconds, 1.5);
    EXPECT_EQ(options->width, 1080);
    EXPECT_EQ(options->height, 2340);
    // The date is a real one only because 2028 is a leap year, so this also covers February 29.
    EXPECT_EQ(options->today, (CalendarDate{2028, 2, 29}));
}

TEST(CommandLine, ABadOptionIsRefusedWithAMessageNamingIt) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Each row breaks one rule and expects the whole message. 0 and 1000001 lie just outside the
    // range 1 to 1000000, while +5 is refused for its sign although 5 is within it. An empty value
    // gets the same message as a missing one. In 9000x900 only the width is out of range, and one
    // bad side is enough.
    const Case cases[] = {
        {{"--autoplay", "0"}, "--autoplay: '0' is not a number of levels from 1 to 1000000"},
        {{"--autoplay", "1000001"},
         "--autoplay: '1000001' is not a number of levels from 1 to 1000000"},
        {{"--autoplay", "+5"}, "--autoplay: '+5' is not a number of levels from 1 to 1000000"},
        {{"--headless", "--autoplay"}, "--autoplay: needs a value"},
        {{"--levels", ""}, "--levels: needs a value"},
        {{"--seed", "-1"}, "--seed: '-1' is not a whole number from 0 up"},
        {{"--seconds", "0"}, "--seconds: '0' is not a number of seconds above 0"},
        {{"--plan-seconds", "nan"},
         "--plan-seconds: 'nan' is not a number of seconds above 0 and up to 1000000"},
        {{"--headless", "--bogus"}, "--bogus: unknown option"},
        {{"--size", "1080"}, "--size: '1080' is not WIDTHxHEIGHT in pixels, each 64 to 8192"},
        {{"--size", "1080x-5"}, "--size: '1080x-5' is not WIDTHxHEIGHT in pixels, each 64 to 8192"},
        {{"--size", "9000x900"},
         "--size: '9000x900' is not WIDTHxHEIGHT in pixels, each 64 to 8192"},
    };
    for (const Case& c : cases) {
        // A fresh string for each row, so a message left by an earlier row can't pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(GameCommandLine::Parse(c.args, error)) << c.args[0];
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLine, TheEnginesParserAloneKnowsNoneOfTheGamesOptions) {
    // The value 1 is within the range of --autoplay, so there the refusal comes from the name
    // alone.
    for (const char* option : {"--levels", "--autoplay", "--plan-seconds"}) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse({option, "1"}, {}, error));
        EXPECT_EQ(error, std::string(option) + ": unknown option");
    }
}

}  // namespace
