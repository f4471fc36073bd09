#include "Runner/RunnerScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Platform/UI/Canvas.h"

namespace {
using json = nlohmann::json;

constexpr double MaxSeconds = 1e9;  // keeps t in whole nanoseconds within 64 bits

constexpr std::array<std::pair<std::string_view, RewardedBehaviour>, 4> RewardedNames{{
    {"watch", RewardedBehaviour::Watch},
    {"close_early", RewardedBehaviour::CloseEarly},
    {"fail_open", RewardedBehaviour::FailOpen},
    {"no_fill", RewardedBehaviour::NoFill},
}};
constexpr std::array<std::pair<std::string_view, InterstitialBehaviour>, 3> InterstitialNames{{
    {"close", InterstitialBehaviour::Close},
    {"fail_open", InterstitialBehaviour::FailOpen},
    {"no_fill", InterstitialBehaviour::NoFill},
}};

// One line's reader: fills `line` or says which field is wrong.
class LineReader {
public:
    LineReader(const json& object, RunnerScriptLine& line) : _object(object), _line(line) {}

    // Empty when the line is good; otherwise "<field>: <problem>".
    std::string Read(double previousSeconds) {
        auto t = _object.find("t");
        if (t == _object.end())
            return "t: missing (every line needs the game time it takes effect at)";
        if (!t->is_number() || !std::isfinite(t->get<double>()) || t->get<double>() < 0 ||
            t->get<double>() > MaxSeconds)
            return fmt::format("t: must be a number of seconds from 0 to {:g}, not {}", MaxSeconds,
                               t->dump());
        _line.seconds = t->get<double>();
        if (_line.seconds < previousSeconds)
            return fmt::format(
                "t: {:g} is before the line above ({:g}); lines must be in order of t",
                _line.seconds, previousSeconds);
        _line.timeNs = std::llround(_line.seconds * 1e9);

        std::string action;
        for (auto it = _object.begin(); it != _object.end(); ++it) {
            const std::string& key = it.key();
            if (key == "t") continue;
            if (!IsAction(key))
                return key +
                       ": unknown key (an action is one of tap, click, ads, consent, platform, "
                       "focus, snapshot, quit)";
            if (!action.empty())
                return fmt::format("{}: one action a line, and this line already has {}", key,
                                   action);
            action = key;
        }
        if (action.empty())
            return "action: missing (one of tap, click, ads, consent, platform, focus, snapshot, "
                   "quit)";
        const json& value = _object.at(action);
        if (action == "tap") return ReadTap(value);
        if (action == "click") return ReadClick(value);
        if (action == "ads") return ReadAds(value);
        if (action == "consent") return ReadConsent(value);
        if (action == "platform") return ReadPlatform(value);
        if (action == "focus") return ReadFocus(value);
        if (action == "snapshot")
            return ReadFlag(value, "snapshot", RunnerScriptLine::Kind::Snapshot);
        return ReadFlag(value, "quit", RunnerScriptLine::Kind::Quit);
    }

private:
    static bool IsAction(const std::string& key) {
        for (std::string_view a :
             {"tap", "click", "ads", "consent", "platform", "focus", "snapshot", "quit"})
            if (key == a) return true;
        return false;
    }

    std::string ReadTap(const json& tap) {
        if (!tap.is_object())
            return "tap: must be an object: {\"screw\":id} or {\"x\":..,\"y\":..}";
        for (auto it = tap.begin(); it != tap.end(); ++it)
            if (it.key() != "screw" && it.key() != "x" && it.key() != "y")
                return "tap." + it.key() + ": unknown key (screw, or x and y)";
        if (tap.contains("screw")) {
            if (tap.contains("x") || tap.contains("y"))
                return "tap.screw: a tap is at a screw or at x, y, not both";
            const json& id = tap["screw"];
            // Ids are any 32-bit integers, as a level record may give them (negative ones too).
            const bool fits = id.is_number_unsigned()
                                  ? id.get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                              : id.is_number_integer()
                                  ? id.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        id.get<int64_t>() <= std::numeric_limits<int32_t>::max()
                                  : false;
            if (!fits)
                return "tap.screw: must be a screw Id, a 32-bit whole number, not " + id.dump();
            _line.kind = RunnerScriptLine::Kind::TapScrew;
            _line.screwId = static_cast<int32_t>(id.get<int64_t>());
            return {};
        }
        if (!tap.contains("x"))
            return "tap.x: missing (a tap is at {\"screw\":id} or at {\"x\":..,\"y\":..})";
        if (!tap.contains("y"))
            return "tap.y: missing (a tap is at {\"screw\":id} or at {\"x\":..,\"y\":..})";
        float x = 0, y = 0;
        if (std::string e = ReadCoordinate(tap["x"], "tap.x", Canvas::ReferenceWidth, x);
            !e.empty())
            return e;
        if (std::string e = ReadCoordinate(tap["y"], "tap.y", Canvas::ReferenceHeight, y);
            !e.empty())
            return e;
        _line.kind = RunnerScriptLine::Kind::TapPoint;
        _line.referencePoint = {x, y};
        return {};
    }

    static std::string ReadCoordinate(const json& v, const char* field, float limit, float& out) {
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
            v.get<double>() > limit)
            return fmt::format(
                "{}: must be a number from 0 to {:g} on the reference screen, not {}", field, limit,
                v.dump());
        out = static_cast<float>(v.get<double>());
        return {};
    }

    std::string ReadClick(const json& value) {
        std::optional<RunnerButton> button;
        if (value.is_string()) button = RunnerTable::ParseButton(value.get<std::string>());
        if (!button) {
            std::string names;
            for (RunnerButton b : RunnerTable::AllButtons())
                names += (names.empty() ? "" : ", ") + std::string(RunnerTable::ButtonName(b));
            return fmt::format("click: {} is not a button name (one of {})", value.dump(), names);
        }
        _line.kind = RunnerScriptLine::Kind::Click;
        _line.button = *button;
        return {};
    }

    std::string ReadAds(const json& ads) {
        if (!ads.is_object())
            return "ads: must be an object (rewarded, interstitial, load_seconds, watch_seconds)";
        RunnerAdsSettings s;
        for (auto it = ads.begin(); it != ads.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            if (key == "rewarded") {
                for (auto& [name, b] : RewardedNames)
                    if (v.is_string() && v.get<std::string>() == name) s.rewarded = b;
                if (!s.rewarded)
                    return "ads.rewarded: must be one of watch, close_early, fail_open, no_fill, "
                           "not " +
                           v.dump();
            } else if (key == "interstitial") {
                for (auto& [name, b] : InterstitialNames)
                    if (v.is_string() && v.get<std::string>() == name) s.interstitial = b;
                if (!s.interstitial)
                    return "ads.interstitial: must be one of close, fail_open, no_fill, not " +
                           v.dump();
            } else if (key == "load_seconds" || key == "watch_seconds") {
                if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
                    v.get<double>() > 3600)
                    return "ads." + key + ": must be a number of seconds from 0 to 3600, not " +
                           v.dump();
                (key == "load_seconds" ? s.loadSeconds : s.watchSeconds) = v.get<double>();
            } else {
                return "ads." + key +
                       ": unknown key (rewarded, interstitial, load_seconds, watch_seconds)";
            }
        }
        _line.kind = RunnerScriptLine::Kind::Ads;
        _line.ads = s;
        return {};
    }

    std::string ReadConsent(const json& value) {
        if (value == "accept")
            _line.consent = ConsentAnswer::Accept;
        else if (value == "decline")
            _line.consent = ConsentAnswer::Decline;
        else
            return "consent: must be \"accept\" or \"decline\", not " + value.dump();
        _line.kind = RunnerScriptLine::Kind::Consent;
        return {};
    }

    std::string ReadPlatform(const json& value) {
        std::optional<PlatformKind> platform;
        if (value.is_string()) platform = RuntimePlatform::Parse(value.get<std::string>());
        if (!platform)
            return "platform: must be \"android\", \"ios\" or \"desktop\", not " + value.dump();
        // Nothing may have read the platform yet when it changes.
        if (_line.timeNs != 0)
            return fmt::format("platform: only before the first frame (t 0), not at t {:g}",
                               _line.seconds);
        _line.kind = RunnerScriptLine::Kind::Platform;
        _line.platform = *platform;
        return {};
    }

    std::string ReadFocus(const json& value) {
        if (!value.is_boolean())
            return "focus: must be false (the window loses focus, the page is hidden) or true "
                   "(back), not " +
                   value.dump();
        _line.kind = RunnerScriptLine::Kind::Focus;
        _line.focused = value.get<bool>();
        return {};
    }

    std::string ReadFlag(const json& value, const char* field, RunnerScriptLine::Kind kind) {
        if (value != true) return fmt::format("{}: must be true, not {}", field, value.dump());
        _line.kind = kind;
        return {};
    }

    const json& _object;
    RunnerScriptLine& _line;
};

bool IsBlank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r') return false;
    return true;
}

// No script line needs more than two levels of arrays and objects. The messages quote values
// with dump(), which recurses once per level, so a line nested deeply enough (twenty thousand
// levels do it in a debug build) would overflow the stack: such lines are refused unparsed.
constexpr size_t MaxNesting = 32;

// How deep arrays and objects nest in a line's text, strings skipped.
size_t NestingDepth(std::string_view text) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

SimulatedAdConfig RunnerAdsSettings::AppliedTo(SimulatedAdConfig config) const {
    if (rewarded) config.rewarded = *rewarded;
    if (interstitial) config.interstitial = *interstitial;
    if (loadSeconds) config.loadSeconds = *loadSeconds;
    if (watchSeconds) config.watchSeconds = *watchSeconds;
    return config;
}

RunnerScript::Result RunnerScript::Parse(std::string_view text, std::string_view sourceName) {
    Result result;
    double previous = 0;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (IsBlank(raw)) {
            if (end == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& what) {
            result.lines.clear();
            result.error = fmt::format("{}:{}: {}", sourceName, lineNumber, what);
            return result;
        };
        if (size_t depth = NestingDepth(raw); depth > MaxNesting)
            return fail(fmt::format(
                "too deeply nested: arrays and objects {} levels deep; a line takes at most {}",
                depth, MaxNesting));
        json object;
        try {
            object = json::parse(raw);
        } catch (const json::exception& e) {
            return fail(std::string("not a JSON line: ") + e.what());
        }
        if (!object.is_object()) return fail("not a JSON object: " + object.dump());
        RunnerScriptLine line;
        line.lineNumber = lineNumber;
        if (std::string e = LineReader(object, line).Read(previous); !e.empty()) return fail(e);
        previous = line.seconds;
        result.lines.push_back(line);
        if (end == text.size()) break;
    }
    return result;
}
