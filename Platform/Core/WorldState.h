#pragma once
// Inside the world: the objects, hooks and scenes of one run. The Engine holds it (see
// RunState.h); game code uses World (World.h) instead.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Platform/Core/RunState.h"
#include "Platform/Core/World.h"

struct WorldState {
    WorldState() = default;
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    std::vector<std::unique_ptr<GameObject>> objects;  // creation order; null once destroyed
    std::vector<Component*> components;                // creation order; null once destroyed
    std::vector<Component*> updatables;                // those with an Update; null once destroyed
    std::vector<Component*> pendingStart;
    std::vector<Component*> pendingAwake;
    std::vector<Object*> pendingDestroy;
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
    std::vector<World::DestroyListener> destroyListeners;
    std::map<int, World::SceneBuilder> scenes;
    std::function<void(int)> sceneLoaded;
    int creationDepth = 0;
    bool listsDirty = false;
    int activeScene = -1;
    int pendingScene = -1;
};
