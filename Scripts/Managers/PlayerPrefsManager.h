#pragma once
// Everything the game remembers between runs: the level number, the money balance and the
// player's settings (haptics, sound, the countdown). No state of its own: every call reads or
// writes the store at once.

#include <string_view>

class PlayerPrefsManager {
public:
    static constexpr std::string_view LevelKey = "Level";
    static constexpr std::string_view MoneyKey = "Money";
    static constexpr std::string_view HapticKey = "HapticStatus";
    // Reserved: nothing reads or writes it. The sound switch has a key of its own, so that a
    // value some other version left here can't silence the game.
    static constexpr std::string_view SoundKey = "SoundStatus";
    static constexpr std::string_view SoundEffectsKey = "SoundEffectsStatus";
    static constexpr std::string_view TimerKey = "TimerStatus";

    // The stored level number (counted from 0); 0 when absent, and when negative (no run of the
    // game stores one) with an error line, once a run.
    static int GetLevel();
    // Adds increment to the stored level number.
    static void SetLevel(int increment);
    // The stored balance; 0 when absent, and when not a number or infinite, with an error line
    // once a run.
    static float GetMoneyCount();
    // Adds increment to the stored balance, in 32-bit floating point.
    static void SetMoneyCount(int increment);
    // True exactly when the stored switch is 1; true when absent.
    static bool GetHapticStatus();
    static void SetHapticStatus(bool status);
    // The sound switch and the countdown switch (off: levels are played without one). Read as
    // the haptics switch is: true exactly when the stored value is 1, true when absent.
    static bool GetSoundEffectsStatus();
    static void SetSoundEffectsStatus(bool status);
    static bool GetTimerStatus();
    static void SetTimerStatus(bool status);
};
