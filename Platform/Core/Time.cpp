/*
 * Moves the clocks by one step; a covered step leaves the deltas at the last frame's values.
 */
#include "Platform/Core/Time.h"

#include <cmath>

void Time::BeginFrame(int64_t unscaledStepNs) {
    TimeState& s = S();
    s.unscaledDeltaNs = unscaledStepNs;
    // Scale 1 skips the floating-point trip; otherwise the step is rounded, so 16,666,667 at 0.5
    // gives 8,333,334.
    s.deltaNs =
        s.timeScale == 1.0f
            ? unscaledStepNs
            : static_cast<int64_t>(std::llround(static_cast<double>(unscaledStepNs) * s.timeScale));
    s.unscaledNs += s.unscaledDeltaNs;
    s.timeNs += s.deltaNs;
    ++s.frameCount;
    s.runNs += unscaledStepNs;
    ++s.stepCount;
}

void Time::BeginCoveredStep(int64_t stepNs) {
    TimeState& s = S();
    s.runNs += stepNs;
    ++s.stepCount;
}
