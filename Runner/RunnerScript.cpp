/*
 * Reads a script's text into a list of timed actions, or into the first problem found. Parse cuts
 * the text into lines, checks the nesting of each one that isn't blank before parsing it as JSON,
 * and passes the object to a LineReader. The reader checks t, then the keys, then the single
 * action, filling a RunnerScriptLine and recording a problem in that line's AssetFields. Parse
 * carries t from one line to the next for the order check, and a failure empties the list, so a
 * caller never gets part of a script. AppliedTo lays the settings of an ads line over a config.
 */
#include "Runner/RunnerScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Platform/Core/AssetFields.h"
#include "Platform/UI/Canvas.h"

namespace {
using json = nlohmann::json;

constexpr double MaxSeconds = 1e9;  // keeps t in whole nanoseconds within 64 bits

// The behaviours by name, in the order of their enumerations (SimulatedAdNetwork.h).
constexpr std::string_view RewardedNames[] = {"watch", "close_early", "fail_open", "no_fill"};
constexpr std::string_view InterstitialNames[] = {"close", "fail_open", "no_fill"};
// These two lists hold values rather than names; OneOf is given AnswerName or
// RuntimePlatform::Name to turn them into the words a script uses.
constexpr ConsentAnswer ScriptAnswers[] = {ConsentAnswer::Accept, ConsentAnswer::Decline};
constexpr PlatformKind Platforms[] = {PlatformKind::Android, PlatformKind::IOS,
                                      PlatformKind::Desktop};

// A key added here also needs a branch in LineReader::Read, which takes whatever its branches
// don't match for quit.
constexpr std::string_view LineKeys[] = {"t",        "tap",   "click", "ads",      "consent",
                                         "platform", "today", "focus", "snapshot", "quit"};
constexpr std::string_view TapKeys[] = {"screw", "x", "y"};
constexpr std::string_view AdsKeys[] = {"rewarded", "interstitial", "load_seconds",
                                        "watch_seconds"};

constexpr std::array<std::string_view, RunnerTable::ButtonCount> ButtonNames() {
    std::array<std::string_view, RunnerTable::ButtonCount> names{};
    // Index i is kept from the table, so the position OneOf finds in ReadClick can be cast
    // straight to a RunnerButton.
    for (size_t i = 0; i < RunnerTable::ButtonCount; ++i) names[i] = RunnerTable::Buttons[i].name;
    return names;
}
constexpr auto Buttons = ButtonNames();

// One line's reader: fills `line`, or records in `r` the first field that is wrong.
class LineReader {
public:
    // Keeps references only, so the object, the line and r must outlive the reader; Parse uses it
    // as a temporary within one statement.
    LineReader(const json& object, RunnerScriptLine& line, AssetFields& r)
        : _object(object), _line(line), _r(r) {}

    // On failure the line may be partly filled, and Parse drops it. Equal times are fine: after a
    // line at 1.0 another at 1.0 passes, while 0.9 is refused.
    bool Read(double previousSeconds) {
        const json* t = _r.Required(_object, "t", "t");
        if (!t || !_r.DoubleIn(*t, "t", 0, MaxSeconds, _line.seconds)) return false;
        if (_line.seconds < previousSeconds)
            return Fail("t", fmt::format("{:g} is before the line above ({:g}); lines must be in "
                                         "order of t",
                                         _line.seconds, previousSeconds));
        // Rounds to the nearest nanosecond, so 1.1 becomes 1100000000 even if the product falls a
        // hair short. A t under half a nanosecond becomes 0 and counts as before the first frame
        // in ReadPlatform.
        _line.timeNs = std::llround(_line.seconds * 1e9);

        if (!_r.OnlyKeys(_object, "", LineKeys)) return false;
        std::string action;
        // nlohmann::json iterates its keys in sorted order, not in the order written: with both
        // tap and click on a line, click becomes the action and tap is the field reported.
        for (auto it = _object.begin(); it != _object.end(); ++it) {
            if (it.key() == "t") continue;
            if (!action.empty())
                return Fail(it.key(),
                            fmt::format("one action a line, and this line already has {}", action));
            action = it.key();
        }
        if (action.empty())
            return Fail("action",
                        "missing (one of tap, click, ads, consent, platform, today, focus, "
                        "snapshot, quit)");
        const json& value = _object.at(action);
        if (action == "tap") return ReadTap(value);
        if (action == "click") return ReadClick(value);
        if (action == "ads") return ReadAds(value);
        if (action == "consent") return ReadConsent(value);
        if (action == "platform") return ReadPlatform(value);
        if (action == "today") return ReadToday(value);
        if (action == "focus") return ReadFocus(value);
        if (action == "snapshot")
            return ReadFlag(value, "snapshot", RunnerScriptLine::Kind::Snapshot);
        // Only quit can be left, because OnlyKeys has refused the keys that LineKeys doesn't list.
        return ReadFlag(value, "quit", RunnerScriptLine::Kind::Quit);
    }

private:
    bool Fail(std::string_view field, std::string_view problem) {
        _r.Fail(field, problem);
        return false;
    }

    bool ReadTap(const json& tap) {
        if (!_r.OnlyKeys(tap, "tap", TapKeys)) return false;
        // The presence of screw decides the form of the tap. With x or y beside it the line is
        // refused, so neither is silently ignored; without it both x and y are required.
        if (tap.contains("screw")) {
            if (tap.contains("x") || tap.contains("y"))
                return Fail("tap.screw", "a tap is at a screw or at x, y, not both");
            // Ids are any 32-bit integers, as a level record may give them (negative ones too).
            if (!_r.Int32(tap["screw"], "tap.screw", _line.screwId)) return false;
            _line.kind = RunnerScriptLine::Kind::TapScrew;
            return true;
        }
        const json* x = _r.Required(tap, "x", "tap.x");
        if (!x) return false;
        const json* y = _r.Required(tap, "y", "tap.y");
        if (!y) return false;
        if (!_r.FloatIn(*x, "tap.x", 0, Canvas::ReferenceWidth, _line.referencePoint.x) ||
            !_r.FloatIn(*y, "tap.y", 0, Canvas::ReferenceHeight, _line.referencePoint.y))
            return false;
        _line.kind = RunnerScriptLine::Kind::TapPoint;
        return true;
    }

    bool ReadClick(const json& value) {
        size_t button = 0;
        if (!_r.OneOf(value, "click", Buttons, button)) return false;
        _line.kind = RunnerScriptLine::Kind::Click;
        _line.button = static_cast<RunnerButton>(button);
        return true;
    }

    bool ReadAds(const json& ads) {
        if (!_r.OnlyKeys(ads, "ads", AdsKeys)) return false;
        RunnerAdsSettings& s = _line.ads;
        size_t behaviour = 0;
        if (const json* v = AssetFields::Member(ads, "rewarded")) {
            if (!_r.OneOf(*v, "ads.rewarded", RewardedNames, behaviour)) return false;
            // The position in the names is the enumeration's value. The word no_fill is 3 among
            // the rewarded names but 2 among the interstitial ones, so each behaviour needs its
            // own list.
            s.rewarded = static_cast<RewardedBehaviour>(behaviour);
        }
        if (const json* v = AssetFields::Member(ads, "interstitial")) {
            if (!_r.OneOf(*v, "ads.interstitial", InterstitialNames, behaviour)) return false;
            s.interstitial = static_cast<InterstitialBehaviour>(behaviour);
        }
        // Pairs each key with the optional it fills, so both durations share one range check, 0 to
        // 3600 seconds.
        for (auto [key, out] : {std::pair{"load_seconds", &s.loadSeconds},
                                std::pair{"watch_seconds", &s.watchSeconds}}) {
            const json* v = AssetFields::Member(ads, key);
            double seconds = 0;
            // Leaves the optional empty rather than 0, so AppliedTo keeps the config's own
            // duration.
            if (!v) continue;
            if (!_r.DoubleIn(*v, fmt::format("ads.{}", key), 0, 3600, seconds)) return false;
            *out = seconds;
        }
        _line.kind = RunnerScriptLine::Kind::Ads;
        return true;
    }

    bool ReadConsent(const json& value) {
        if (!_r.OneOf<ConsentAnswer>(value, "consent", ScriptAnswers, SimulatedConsent::AnswerName,
                                     _line.consent))
            return false;
        _line.kind = RunnerScriptLine::Kind::Consent;
        return true;
    }

    bool ReadPlatform(const json& value) {
        // The name is checked before the time, so an unknown platform late in a script is reported
        // as a bad name.
        if (!_r.OneOf<PlatformKind>(value, "platform", Platforms, RuntimePlatform::Name,
                                    _line.platform))
            return false;
        // Nothing may have read the platform yet when it changes.
        if (_line.timeNs != 0)
            return Fail("platform", fmt::format("only before the first frame (t 0), not at t {:g}",
                                                _line.seconds));
        _line.kind = RunnerScriptLine::Kind::Platform;
        return true;
    }

    bool ReadToday(const json& value) {
        std::string text;
        if (!_r.String(value, "today", text)) return false;
        std::optional<CalendarDate> date = CalendarDate::Parse(text);
        if (!date)
            return Fail("today", fmt::format("\"{}\" is not a date written YYYY-MM-DD", text));
        _line.today = *date;
        _line.kind = RunnerScriptLine::Kind::Today;
        return true;
    }

    bool ReadFocus(const json& value) {
        if (!value.is_boolean())
            return Fail("focus",
                        fmt::format("expected false (the window loses focus, the page is hidden) "
                                    "or true (back), found {}",
                                    AssetFields::Describe(value)));
        _line.kind = RunnerScriptLine::Kind::Focus;
        _line.focused = value.get<bool>();
        return true;
    }

    // Takes only the JSON value true: the number 1 is of another type and compares unequal, and
    // false is refused too, since a line that does nothing is simply left out.
    bool ReadFlag(const json& value, const char* field, RunnerScriptLine::Kind kind) {
        if (value != true)
            return Fail(field,
                        fmt::format("expected true, found {}",
                                    value.is_boolean() ? "false" : AssetFields::Describe(value)));
        _line.kind = kind;
        return true;
    }

    const json& _object;
    RunnerScriptLine& _line;
    AssetFields& _r;
};

bool IsBlank(std::string_view s) {
    // The carriage return is included so that an empty line of a text with CRLF line ends counts
    // as blank. An empty view is blank as well.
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
    // Counts in a plain loop, without recursion, so the depth of the text costs no stack. A tap
    // line with its inner object gives 2. Kinds of bracket aren't matched against each other; the
    // parser reports such errors afterwards.
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote doesn't end the
            // string and brackets behind it aren't counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Depth is raised before the comparison, so a lone opening bracket already counts as
            // 1.
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

// Works on a copy of the config. An ads line that gives only load_seconds therefore changes that
// one value and returns the other three as they came in.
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
    // With <=, an empty text still makes one pass, as a blank line, and gives a good result with
    // no lines. A text ending in a line feed likewise ends on one blank pass.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Counted before the blank check, so that the numbers in messages match the lines of the
        // text.
        ++lineNumber;
        if (IsBlank(raw)) {
            if (end == text.size()) break;
            continue;
        }
        // Problems name the line as a file: "<source>:<line>: <field>: <problem>".
        AssetFields r{fmt::format("{}:{}", sourceName, lineNumber)};
        // An empty what means that the LineReader has already recorded the field and the problem
        // in r; any other text is recorded here, without a field. Lines read so far are dropped,
        // so an error never comes with actions.
        auto fail = [&](const std::string& what) {
            if (!what.empty()) r.Fail("", what);
            result.lines.clear();
            result.error = r.Error();
            return result;
        };
        // Has to come before json::parse and the dump() further down. A depth of 32 passes and 33
        // is refused.
        if (size_t depth = NestingDepth(raw); depth > MaxNesting)
            return fail(fmt::format(
                "too deeply nested: arrays and objects {} levels deep; a line takes at most {}",
                depth, MaxNesting));
        json object;
        try {
            // The parser reports bad text by throwing; the catch turns that into an ordinary
            // error, so that Parse itself doesn't throw for it.
            object = json::parse(raw);
        } catch (const json::exception& e) {
            return fail(std::string("not a JSON line: ") + e.what());
        }
        if (!object.is_object()) return fail("not a JSON object: " + object.dump());
        RunnerScriptLine line;
        line.lineNumber = lineNumber;
        if (!LineReader(object, line, r).Read(previous)) return fail({});
        // Moves on only after a good line, so blank lines in between don't affect the order check.
        previous = line.seconds;
        result.lines.push_back(line);
        if (end == text.size()) break;
    }
    return result;
}
