#include "Platform/App/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
bool ParseU64(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}
}  // namespace

const char* CommandLine::Usage() {
    return "usage: threadlock [--headless] [--data-dir DIR] [--levels DIR] [--script FILE|-] [--trace FILE|-]\n"
           "                  [--seed N] [--seconds S] [--autoplay N] [--plan-seconds S] [--screenshot FILE]\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + ": needs a value";
                return false;
            }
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
        } else if (a == "--levels") {
            if (!value(cl.levelsDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(cl.scriptPath)) return std::nullopt;
        } else if (a == "--trace") {
            if (!value(cl.tracePath)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshotPath)) return std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseU64(v, cl.seed)) {
                error = "--seed: '" + v + "' is not a whole number from 0 up";
                return std::nullopt;
            }
            cl.seedGiven = true;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, cl.seconds) || cl.seconds <= 0) {
                error = "--seconds: '" + v + "' is not a number of seconds above 0";
                return std::nullopt;
            }
            cl.secondsGiven = true;
        } else if (a == "--autoplay") {
            if (!value(v)) return std::nullopt;
            uint64_t n = 0;
            if (!ParseU64(v, n) || n < 1 || n > 1'000'000) {
                error = "--autoplay: '" + v + "' is not a number of levels from 1 to 1000000";
                return std::nullopt;
            }
            cl.autoplay = static_cast<int>(n);
        } else if (a == "--plan-seconds") {
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, cl.planSeconds) || cl.planSeconds <= 0 || cl.planSeconds > 1e6) {
                error = "--plan-seconds: '" + v + "' is not a number of seconds above 0 and up to 1000000";
                return std::nullopt;
            }
        } else {
            error = a + ": unknown option";
            return std::nullopt;
        }
    }
    return cl;
}
