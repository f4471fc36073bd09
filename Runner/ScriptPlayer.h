#pragma once
// Plays a checked script (RunnerScript) into a running game. The engine calls OnClock at the
// frame's Clock step, right after the clocks advance and before input is read, so a line due
// at t acts in the first step whose run time is at least t and its press is seen in that
// same frame (a press under a full-screen advertisement lands on it, not on the game). Platform
// lines act before the first frame (ApplyBeforeFirstFrame).
//
// A line that has nothing to act on at its moment (a tap on a screw not on the board, a click
// on a button not in the scene) writes an error line to the log, and the script goes on.

#include <cstddef>
#include <vector>

#include "Runner/RunnerScript.h"

class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<RunnerScriptLine> lines) : _lines(std::move(lines)) {}

    void ApplyBeforeFirstFrame();
    // Applies every line now due, in script order.
    void OnClock();
    bool Finished() const { return _next >= _lines.size(); }

private:
    void Apply(const RunnerScriptLine& line);

    std::vector<RunnerScriptLine> _lines;
    size_t _next = 0;
};
