/*
 * Turns a haptic preset into a list of times and passes it to navigator.vibrate through embedded
 * JavaScript. Whether the browser can vibrate is asked once, at construction; if it can't, Vibrate
 * and Stop do nothing.
 */
#include "Platform/Services/WebVibration.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(int, tl_web_can_vibrate, (), {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});

// Before the player's first touch a browser refuses (and complains): nothing is asked then.
EM_JS(void, tl_web_vibrate, (const int* pattern, int count), {
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    const times = [];
    for (let i = 0; i < count; ++i) times.push(HEAP32[(pattern >> 2) + i]);
    try { navigator.vibrate(times.length === 1 ? times[0] : times); } catch (e) {}
});
// clang-format on

std::vector<int> WebVibration::PatternFor(HapticPreset preset) {
    // Success, for example, buzzes for 20 ms, rests for 60 and buzzes for 30, 110 ms in all.
    switch (preset) {
        case HapticPreset::Selection:
            return {8};
        case HapticPreset::Success:
            return {20, 60, 30};
        case HapticPreset::Warning:
            return {30, 80, 30};
        case HapticPreset::Failure:
            return {40, 60, 40, 60, 40};
        case HapticPreset::LightImpact:
            return {12};
        case HapticPreset::MediumImpact:
            return {20};
        case HapticPreset::HeavyImpact:
            return {35};
        case HapticPreset::RigidImpact:
            return {15};
        case HapticPreset::SoftImpact:
            return {10};
        case HapticPreset::None:
            return {};
    }
    return {};
}

WebVibration::WebVibration() : _canVibrate(tl_web_can_vibrate() != 0) {}

void WebVibration::Vibrate(HapticPreset preset) {
    const std::vector<int> pattern = PatternFor(preset);
    // None has an empty pattern and ends here, so it doesn't cut short a pattern still running.
    if (!_canVibrate || pattern.empty()) return;
    tl_web_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

void WebVibration::Stop() {
    if (!_canVibrate) return;
    // A list of one is passed on as a plain number, and navigator.vibrate(0) cancels the running
    // pattern.
    const int none = 0;
    tl_web_vibrate(&none, 1);
}
