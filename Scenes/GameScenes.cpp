/*
 * Ties the loaded assets and the templates made from them to the engine's two scene builders.
 */
#include "Scenes/GameScenes.h"

#include "Platform/App/Engine.h"

std::unique_ptr<GameContent> RegisterGameScenes(Engine& engine,
                                                std::unique_ptr<GameAssets> assets) {
    auto content = std::make_unique<GameContent>();
    content->assets = std::move(assets);
    content->templates = BoardTemplates::Make(*content->assets);
    // The builders run later, so they capture the heap object's address, which stays the same when
    // the unique_ptr is returned; a reference to the local would dangle.
    const GameContent* c = content.get();
    engine.RegisterScene(0, [c] { BuildStartScene(*c); });
    engine.RegisterScene(1, [c] { BuildLevelScene(*c); });
    return content;
}
