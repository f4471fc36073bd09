#pragma once
// Whether the tap-to-start screen has yet to open in this run of the program. One for the run
// (SharedAssets::Get<TapToStartData>()), so it outlives scene loads and every run starts with
// it true; set true again at quit.

struct TapToStartData {
    bool IsFirstTime = true;
    // Set on the way home from a level's pause: the next level scene opens the screen again, as
    // at the start of a run.
    bool backHome = false;
};
