/*
 * Walks the script's lines with one index, _next, which OnClock moves forward as lines fall due
 * and Finished compares with the line count. Platform lines take effect earlier, through
 * ApplyBeforeFirstFrame, which must be called before the first frame. Apply carries out a single
 * line, and a failure it detects goes to the log without stopping the walk.
 */
#include "Runner/ScriptPlayer.h"

#include <fmt/format.h>

#include "Platform/App/Engine.h"
#include "Platform/App/TraceRecorder.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Today.h"
#include "Platform/Services/RuntimePlatform.h"
#include "Platform/Services/Services.h"
#include "Platform/Services/SimulatedAdNetwork.h"
#include "Platform/Services/SimulatedConsent.h"
#include "Runner/LevelSceneParts.h"
#include "Runner/RunnerControls.h"
#include "Runner/RunnerSnapshot.h"

// Leaves _next alone, so OnClock still passes over the platform lines later, and Apply does
// nothing for them.
void ScriptPlayer::ApplyBeforeFirstFrame() {
    for (const RunnerScriptLine& line : _lines)
        if (line.kind == RunnerScriptLine::Kind::Platform && !RuntimePlatform::Set(line.platform))
            Log::Error(fmt::format("Script line {}: platform: the first frame has run already",
                                   line.lineNumber));
}

void ScriptPlayer::OnClock() {
    // Relies on lines sorted by time, since it stops at the first one not yet due. With lines at
    // 100, 200 and 500 ns and a run time of 250, this call applies two and leaves the third.
    while (_next < _lines.size() && _lines[_next].timeNs <= Time::RunTimeNs())
        Apply(_lines[_next++]);
}

void ScriptPlayer::Apply(const RunnerScriptLine& line) {
    std::string error;
    // Doubles as the failure flag: a case that sets error but not field logs nothing.
    const char* field = nullptr;
    switch (line.kind) {
        case RunnerScriptLine::Kind::TapScrew:
            if (!RunnerControls::TapScrew(line.screwId, error)) field = "tap.screw";
            break;
        case RunnerScriptLine::Kind::TapPoint:
            RunnerControls::TapReference(line.referencePoint);
            break;
        case RunnerScriptLine::Kind::Click:
            if (!RunnerControls::Click(LevelSceneParts::Find(), line.button, error))
                field = "click";
            break;
        case RunnerScriptLine::Kind::Ads:
            if (SimulatedAdNetwork* ads = Services::SimulatedAds()) {
                // The new settings are worked out from those in force, so an earlier ads line can
                // affect the result of a later one.
                ads->SetConfig(line.ads.AppliedTo(ads->Config()));
            } else {
                field = "ads";
                error = "the simulated ad network is not in use";
            }
            break;
        case RunnerScriptLine::Kind::Consent:
            if (SimulatedConsent* consent = Services::SimulatedConsentService()) {
                consent->SetFormAnswer(line.consent);
            } else {
                field = "consent";
                error = "the simulated consent service is not in use";
            }
            break;
        case RunnerScriptLine::Kind::Platform:
            break;  // before the first frame
        case RunnerScriptLine::Kind::Today:
            Today::Set(line.today);
            break;
        case RunnerScriptLine::Kind::Focus:
            if (Engine* engine = Engine::Current()) engine->SetFocused(line.focused);
            break;
        case RunnerScriptLine::Kind::Snapshot:
            // Without a current recorder the line is passed over and no error is logged.
            if (TraceRecorder* trace = TraceRecorder::Current())
                trace->Write("snapshot", RunnerSnapshot::Take(LevelSceneParts::Find()));
            break;
        case RunnerScriptLine::Kind::Quit:
            Application::Quit();
            break;
    }
    if (field) Log::Error(fmt::format("Script line {}: {}: {}", line.lineNumber, field, error));
}
