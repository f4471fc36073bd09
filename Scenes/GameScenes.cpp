#include "Scenes/GameScenes.h"

#include "Platform/App/CommandLine.h"
#include "Platform/App/Engine.h"

// The start scene and the level scene are added here as the game's objects land.
void RegisterGameScenes(Engine& engine, const CommandLine& options) {
    (void)engine;
    (void)options;
}
