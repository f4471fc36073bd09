#pragma once
// Whether a fade to the cover has started and not yet been answered by the fade back. One for
// the run (SharedAssets::Get<SceneTransitionData>()), so it outlives scene loads and every run
// starts with it false; set false again at quit.

struct SceneTransitionData {
    bool transitionStarted = false;
};
