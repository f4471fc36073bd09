/*
 * Plays each haptic preset as one timed burst on a game controller. Vibrate looks up the burst,
 * has Connect replace an unplugged controller, and then hands the strengths to SDL. The opened
 * controller is kept between calls, so devices are searched only while none is held.
 */
#include "Platform/Services/ControllerRumble.h"

#include <SDL.h>

ControllerRumble::Burst ControllerRumble::BurstFor(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {0, 12000, 20};
        case HapticPreset::Success:
            return {20000, 40000, 180};
        case HapticPreset::Warning:
            return {30000, 30000, 150};
        case HapticPreset::Failure:
            return {45000, 20000, 250};
        case HapticPreset::LightImpact:
            return {0, 18000, 30};
        case HapticPreset::MediumImpact:
            return {16000, 30000, 40};
        case HapticPreset::HeavyImpact:
            return {40000, 40000, 60};
        case HapticPreset::RigidImpact:
            return {0, 45000, 25};
        case HapticPreset::SoftImpact:
            return {14000, 0, 35};
        case HapticPreset::None:
            return {};
    }
    return {};
}

ControllerRumble::ControllerRumble() {
    // SDL counts subsystem starts, so only a successful one may be paired with a quit in the
    // destructor.
    _subsystemUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

ControllerRumble::~ControllerRumble() {
    if (_controller) SDL_GameControllerClose(_controller);
    if (_subsystemUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumble::Connect() {
    if (!_subsystemUp) return false;
    if (_controller && !SDL_GameControllerGetAttached(_controller)) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    if (_controller) return true;
    SDL_GameControllerUpdate();
    // A device that fails to open leaves the pointer null, so the search moves on to the next one.
    for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i)
        if (SDL_IsGameController(i)) _controller = SDL_GameControllerOpen(i);
    return _controller != nullptr;
}

void ControllerRumble::Vibrate(HapticPreset preset) {
    Burst b = BurstFor(preset);
    // The length is tested first, so None (0 ms) never opens a controller.
    if (b.ms == 0 || !Connect()) return;
    SDL_GameControllerRumble(_controller, b.low, b.high, b.ms);
}

void ControllerRumble::Stop() {
    // A new rumble call replaces the one in progress, so zero strengths end the burst early.
    if (_controller && SDL_GameControllerGetAttached(_controller))
        SDL_GameControllerRumble(_controller, 0, 0, 0);
}
