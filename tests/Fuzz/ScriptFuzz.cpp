// Any bytes as a runner script: Parse answers with the lines or with a message, never a crash
// and never an exception; a refused script's message says where ("<source>:<line>: <field>:")
// and a line that exists, and an accepted script's lines come in order of t and of the text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Runner/RunnerScript.h"

namespace {
constexpr std::string_view Source = "fuzz.jsonl";

// Lines of the text as Parse counts them (split at '\n'; a last line without one counts).
int LineCount(std::string_view text) {
    int n = 1;
    for (char c : text) n += c == '\n';
    return n;
}

// "<Source>:<n>: <field>: <what>" with 1 <= n <= lines and a field of its own.
bool NamesALineAndAField(const std::string& error, int lines) {
    std::string_view rest(error);
    if (rest.substr(0, Source.size()) != Source || rest.size() <= Source.size() ||
        rest[Source.size()] != ':')
        return false;
    rest.remove_prefix(Source.size() + 1);
    int line = 0;
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9' && line <= lines)
        line = line * 10 + (rest[digits++] - '0');
    if (digits == 0 || line < 1 || line > lines) return false;
    rest.remove_prefix(digits);
    if (rest.substr(0, 2) != ": ") return false;
    rest.remove_prefix(2);
    // A field of the line (its path from "t" or the action down), or, for a line that holds no
    // fields, what it is instead.
    for (std::string_view known :
         {"t: ", "action: ", "tap: ", "tap.", "click: ", "ads: ", "ads.",
          "consent: ", "platform: ", "snapshot: ", "quit: ", "not a JSON line: ",
          "not a JSON object: ", "too deeply nested: "})
        if (rest.substr(0, known.size()) == known) return true;
    // A key that is not an action is named as it stands.
    return rest.find(": unknown key (") != std::string_view::npos ||
           rest.find(": one action a line") != std::string_view::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    RunnerScript::Result result;
    try {
        result = RunnerScript::Parse(text, Source);
    } catch (...) {
        std::abort();  // the runner calls Parse with nothing around it
    }
    const int lines = LineCount(text);
    if (!result.Ok()) {
        if (!result.lines.empty() || !NamesALineAndAField(result.error, lines)) std::abort();
        return 0;
    }
    double previousSeconds = 0;
    int previousLine = 0;
    int64_t previousNs = 0;
    for (const RunnerScriptLine& line : result.lines) {
        if (line.seconds < previousSeconds || line.timeNs < previousNs) std::abort();
        if (line.lineNumber <= previousLine || line.lineNumber > lines) std::abort();
        if (line.kind == RunnerScriptLine::Kind::Platform && line.timeNs != 0) std::abort();
        previousSeconds = line.seconds;
        previousNs = line.timeNs;
        previousLine = line.lineNumber;
    }
    return 0;
}
