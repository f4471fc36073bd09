/*
 * Turns an argument list into a filled CommandLine or one error message. Parse walks the arguments
 * once, left to right, giving numeric text to the two number parsers and names it doesn't know to
 * the program's own options. The first bad argument ends the walk and the half-filled result is
 * dropped. An engine option given twice keeps its last value.
 */
#include "Platform/App/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

bool CommandLine::ParseWholeNumber(const std::string& s, uint64_t& out) {
    // strtoull takes a sign and would wrap "-1" round to the largest value, so a leading sign is
    // refused first.
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    // errno catches overflow, such as 18446744073709551616, and *end catches leftovers, as in
    // "12a". out is written only on success.
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool CommandLine::ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod reads "inf" and "nan" without an error, hence the isfinite test.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::span<const Option> programOptions,
                                              std::string& error) {
    CommandLine cl;
    // Starts at 0, so args must not include the program's name.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + ": needs a value";
                return false;
            }
            // Moving i on keeps the loop from reading the value as an option; a still refers to
            // the option, so later messages name it.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(cl.scriptPath)) return std::nullopt;
        } else if (a == "--trace") {
            if (!value(cl.tracePath)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshotPath)) return std::nullopt;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            uint64_t w = 0, h = 0;
            const size_t x = v.find('x');
            // "540x960" splits into 540 and 960; "540x" fails on its empty second half. The range
            // is checked in 64 bits, so the casts below can't cut a value short.
            if (x == std::string::npos || !ParseWholeNumber(v.substr(0, x), w) ||
                !ParseWholeNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--size: '" + v + "' is not WIDTHxHEIGHT in pixels, each 64 to 8192";
                return std::nullopt;
            }
            cl.width = static_cast<int>(w);
            cl.height = static_cast<int>(h);
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseWholeNumber(v, cl.seed)) {
                error = "--seed: '" + v + "' is not a whole number from 0 up";
                return std::nullopt;
            }
            cl.seedGiven = true;
        } else if (a == "--today") {
            if (!value(v)) return std::nullopt;
            cl.today = CalendarDate::Parse(v);
            if (!cl.today) {
                error = "--today: '" + v + "' is not a date written YYYY-MM-DD";
                return std::nullopt;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, cl.seconds) || cl.seconds <= 0) {
                error = "--seconds: '" + v + "' is not a number of seconds above 0";
                return std::nullopt;
            }
            cl.secondsGiven = true;
        } else if (auto own = std::find_if(programOptions.begin(), programOptions.end(),
                                           [&a](const Option& o) { return o.name == a; });
                   own != programOptions.end()) {
            // The engine's names are matched first, so a program option can't replace one of them.
            if (!value(v)) return std::nullopt;
            std::string problem;
            if (!own->read(v, problem)) {
                error = a + ": " + problem;
                return std::nullopt;
            }
        } else {
            error = a + ": unknown option";
            return std::nullopt;
        }
    }
    return cl;
}
