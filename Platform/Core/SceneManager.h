#pragma once
// Scenes addressed by build index; the game's view of World's scene functions.

#include "Platform/Core/World.h"

class SceneManager {
public:
    // Loads the scene at the next frame's scene step: every object not kept is destroyed,
    // then the scene's builder creates the new objects.
    static void LoadScene(int buildIndex) { World::LoadScene(buildIndex); }
    static int GetActiveSceneIndex() { return World::ActiveSceneIndex(); }
};

inline void DontDestroyOnLoad(GameObject* obj) {
    World::DontDestroyOnLoad(obj);
}
inline void Destroy(GameObject* obj) {
    World::Destroy(obj);
}
inline GameObject* Instantiate(const Template& t, Transform* parent = nullptr) {
    return World::Instantiate(t, parent);
}
