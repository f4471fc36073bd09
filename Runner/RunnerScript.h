#pragma once
// The headless runner's input script: JSON Lines, one timed action a line.
//
//   {"t":1.0,"tap":{"screw":2}}            a press where the camera sees screw 2
//   {"t":1.0,"tap":{"x":540,"y":960}}      a press on the 1080 x 1920 reference screen, origin top
//   left
//   {"t":3.0,"click":"TimerPopUp.rewardButton"}
//   {"t":0,"ads":{"rewarded":"watch","interstitial":"close","load_seconds":0.5,"watch_seconds":5}}
//   {"t":0,"consent":"accept"}             or "decline"
//   {"t":0,"platform":"ios"}               android, ios, desktop; only at t 0 (before the first
//   frame)
//   {"t":5.0,"today":"2027-01-05"}       the date the game takes for today, from then on
//   {"t":2.0,"focus":false}              the window loses focus (the page is hidden); true: back
//   {"t":2.0,"snapshot":true}
//   {"t":9.0,"quit":true}
//
// t is run time in seconds (it goes on under a full-screen advertisement while the game's clock
// stands still), from 0 up and never below the line before; a line takes effect in the first
// step whose run time is at least t. Every line holds t and exactly one action.
// Blank lines are skipped.
//
// Parse reads the whole text and nothing else: it touches no engine state, no file and never
// throws, so a bad script is refused before anything of the run exists (and a fuzzer can drive
// it). The first problem found comes back as "<source>:<line>: <field>: <what is wrong>".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/CalendarDate.h"
#include "Platform/Core/Math.h"
#include "Platform/Services/RuntimePlatform.h"
#include "Platform/Services/SimulatedAdNetwork.h"
#include "Platform/Services/SimulatedConsent.h"
#include "Runner/RunnerTable.h"

// The simulated network's behaviour from a script's "ads" line; what is left out stays.
struct RunnerAdsSettings {
    std::optional<RewardedBehaviour> rewarded;
    std::optional<InterstitialBehaviour> interstitial;
    std::optional<double> loadSeconds;
    std::optional<double> watchSeconds;

    // The config with these settings applied over it.
    SimulatedAdConfig AppliedTo(SimulatedAdConfig config) const;
};

struct RunnerScriptLine {
    enum class Kind {
        TapScrew,
        TapPoint,
        Click,
        Ads,
        Consent,
        Platform,
        Today,
        Focus,
        Snapshot,
        Quit
    };

    int lineNumber = 0;  // 1-based, in the script's text
    double seconds = 0;  // t
    int64_t timeNs = 0;  // t in whole nanoseconds of run time
    Kind kind = Kind::Snapshot;
    int screwId = 0;           // TapScrew
    Vector2 referencePoint{};  // TapPoint: reference screen, origin top left
    RunnerButton button = RunnerButton::LevelCompletedStandard;  // Click
    RunnerAdsSettings ads;                                       // Ads
    ConsentAnswer consent = ConsentAnswer::Accept;               // Consent
    PlatformKind platform = PlatformKind::Desktop;               // Platform
    CalendarDate today;                                          // Today
    bool focused = true;                                         // Focus
};

class RunnerScript {
public:
    struct Result {
        std::vector<RunnerScriptLine> lines;
        // Empty when the script is good.
        std::string error;
        bool Ok() const { return error.empty(); }
    };

    // Checks and reads a whole script; sourceName stands for the file in messages.
    static Result Parse(std::string_view text, std::string_view sourceName);
};
