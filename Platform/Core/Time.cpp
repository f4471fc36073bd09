#include "Platform/Core/Time.h"

#include <cmath>

void Time::BeginFrame(int64_t unscaledStepNs) {
    s_unscaledDeltaNs = unscaledStepNs;
    s_deltaNs = s_timeScale == 1.0f
                    ? unscaledStepNs
                    : static_cast<int64_t>(std::llround(static_cast<double>(unscaledStepNs) * s_timeScale));
    s_unscaledNs += s_unscaledDeltaNs;
    s_timeNs += s_deltaNs;
    ++s_frameCount;
    s_runNs += unscaledStepNs;
    ++s_stepCount;
}

void Time::BeginCoveredStep(int64_t stepNs) {
    s_runNs += stepNs;
    ++s_stepCount;
}

void Time::Reset() {
    s_timeNs = s_unscaledNs = s_deltaNs = s_unscaledDeltaNs = 0;
    s_frameCount = 0;
    s_runNs = 0;
    s_stepCount = 0;
    s_timeScale = 1.0f;
    s_targetFrameRate = -1;
}
