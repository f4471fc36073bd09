#pragma once
// Whether the tap-to-start screen has yet to open in this run of the program.
// Outlives scene loads; starts true with every program start and again at quit.

struct TapToStartData {
    static inline bool IsFirstTime = true;
};
