/*
 * Claims Instance when it is free; otherwise destroys its own object.
 */
#include "Scripts/Managers/AudioManager.h"

#include "Platform/Core/World.h"

void AudioManager::Awake() {
    if (Instance) {
        World::Destroy(gameObject());
        return;
    }
    Instance = this;
}
