#pragma once
// Whether a fade to the cover has started and not yet been answered by the fade back.
// Outlives scene loads; starts false with every program start and again at quit.

struct SceneTransitionData {
    static inline bool transitionStarted = false;
};
