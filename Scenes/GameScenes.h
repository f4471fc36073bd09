#pragma once
// The game's scenes: 0, the start scene with the bootstrap; 1, the level scene.

#include <memory>
#include <string>

#include "Scenes/BoardTemplates.h"
#include "Scenes/GameAssets.h"

class Button;
class Engine;
class ThemeShopController;
class Transform;

// What the scenes are built from; it must outlive every scene.
struct GameContent {
    std::unique_ptr<GameAssets> assets;
    std::unique_ptr<BoardTemplates> templates;
};

// Registers both scenes, built from these assets (GameAssets::Load).
std::unique_ptr<GameContent> RegisterGameScenes(Engine& engine, std::unique_ptr<GameAssets> assets);

class LevelManager;

void BuildStartScene(const GameContent& content);
void BuildLevelScene(const GameContent& content);
// The level scene's interface (part of BuildLevelScene); a level's tip reads the level list.
void BuildLevelUI(const GameContent& content, const LevelManager& levels);
// The start screen's button for the puzzle of the day and its calendar (part of BuildLevelUI).
void BuildDailyCalendar(Transform* startScreen);
// The theme shop's page under root, placed closed, opened by openButton (part of BuildLevelUI).
ThemeShopController* BuildThemeShop(Transform* root, const GameContent& content,
                                    Button* openButton);
