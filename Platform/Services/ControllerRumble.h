#pragma once
// The desktop's haptics backend: a game controller's rumble motors (SDL2).
//
// Window builds only; the window driver installs it with Haptics::Install once SDL is up. It
// opens the first game controller it finds when a preset is played (so one plugged in later
// is found too) and lets go of one that was unplugged. Each preset is a short burst of the low-
// and high-frequency motors, roughly as strong and as long as the phone's pattern; with no
// controller nothing happens.

#include "Platform/Services/Haptics.h"

struct _SDL_GameController;

class ControllerRumble : public HapticsBackend {
public:
    // Strengths 0..65535 of the two motors and the burst's length.
    struct Burst {
        unsigned short low = 0;
        unsigned short high = 0;
        unsigned int ms = 0;
    };
    static Burst BurstFor(HapticPreset preset);

    ControllerRumble();
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    void Vibrate(HapticPreset preset) override;
    void Stop() override;
    bool HasController() const { return _controller != nullptr; }

private:
    bool Connect();

    _SDL_GameController* _controller = nullptr;
    bool _subsystemUp = false;
};
