#pragma once
// The game's scenes: 0, the start scene with the bootstrap; 1, the level scene.

#include <memory>
#include <string>

#include "Scenes/BoardTemplates.h"
#include "Scenes/GameAssets.h"

class Engine;
struct GameCommandLine;

// What the scenes are built from; it must outlive every scene.
struct GameContent {
    std::unique_ptr<GameAssets> assets;
    std::unique_ptr<BoardTemplates> templates;
};

// Loads the assets and registers both scenes; nothing (and a message naming the file and
// the field) when the assets can't be used.
std::unique_ptr<GameContent> RegisterGameScenes(Engine& engine, const GameCommandLine& options,
                                                std::string& error);
// The same, from already loaded assets (tests).
std::unique_ptr<GameContent> RegisterGameScenes(Engine& engine, std::unique_ptr<GameAssets> assets);

void BuildStartScene(const GameContent& content);
void BuildLevelScene(const GameContent& content);
// The level scene's interface (part of BuildLevelScene).
void BuildLevelUI(const GameContent& content);
