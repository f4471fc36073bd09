/*
 * Runs a level through a temporary engine, reads it back as level data and lists where the result
 * differs from its source. Capture sets up a scene with a ScrewController, generates the board and
 * collects the data while that scene is alive. Notes then compares source and result and turns the
 * differences into messages for whoever edits the level.
 */
#include "tools/levels/LevelCapture.h"

#include <fmt/format.h>

#include "Platform/App/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SharedAssets.h"
#include "Scenes/BoardTemplates.h"
#include "Scenes/GameAssets.h"
#include "Scripts/Data/Level System/LevelDataCapture.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Screw/ScrewController.h"

std::optional<LevelDataSo> LevelCapture::Capture(const LevelDataSo& level,
                                                 const std::filesystem::path& assetsDir,
                                                 std::string& error) {
    // The templates need the nut tuning and materials only; the level pack is not read.
    GameAssets assets;
    assets.assetsDir = assetsDir;
    // Both files must load before the engine is created. If either fails, the caller gets nullopt,
    // with error as Load left it.
    auto tuning = NutAnimationSo::Load(assetsDir / "Tuning" / "NutAnimationSo.json", error);
    if (!tuning) return std::nullopt;
    assets.nutAnimationSo = *tuning;
    auto materials = NutMaterialSo::Load(assetsDir / "Materials" / "NutMaterialSo.json", error);
    if (!materials) return std::nullopt;
    assets.nutMaterialSo = std::move(*materials);

    Engine engine;
    const std::unique_ptr<BoardTemplates> templates = BoardTemplates::Make(assets);
    ScrewController* controller = nullptr;
    // The callback captures locals by reference, so the scene has to be built before this function
    // returns. It also sets controller, which is null until then and is needed for GenerateLevel
    // below.
    engine.RegisterScene(0, [&] {
        auto* board = GameObject::Create("Board");
        controller = GameObject::Create("ScrewController", &board->transform)
                         ->AddComponent<ScrewController>();
        controller->screwPrefab = &templates->screw;
        controller->screwEventSo = &SharedAssets::Get<ScrewEventSo>();
        controller->levelEventSo = &SharedAssets::Get<LevelEventSo>();
        controller->powerUpEventSo = &SharedAssets::Get<PowerUpEventSo>();
        controller->levelDataSo = &level;
    });
    engine.Boot(0);
    engine.RunFrame();  // the scene is built and every object has had its first frame

    controller->GenerateLevel();
    // Starts as a copy, so fields that GetData does not write keep the source's values.
    LevelDataSo captured = level;
    if (!GetData(captured)) {
        error = "capture: the editing scene has no screw controller";
        return std::nullopt;
    }
    return captured;
}

std::vector<std::string> LevelCapture::Notes(const LevelDataSo& original,
                                             const LevelDataSo& captured) {
    std::vector<std::string> notes;
    const auto& before = original.screwControllerData;
    const auto& after = captured.screwControllerData;
    if (before.emptyScrewCount != after.emptyScrewCount)
        notes.push_back(
            fmt::format("screwControllerData.emptyScrewCount: captured as {} (was {}); set the "
                        "spare count again",
                        after.emptyScrewCount, before.emptyScrewCount));
    // Stops at the end of the shorter list: with 6 screws before and 5 after, indexes 0 to 4 are
    // compared. Screws are matched by position, not by id, so reordered screws show up as changed
    // ids.
    for (size_t i = 0; i < before.allScrewDataList.size() && i < after.allScrewDataList.size();
         ++i) {
        const SingleScrewData& b = before.allScrewDataList[i];
        const SingleScrewData& a = after.allScrewDataList[i];
        if (b.maxCapacity != a.maxCapacity)
            notes.push_back(fmt::format(
                "screwControllerData.allScrewDataList[{}].maxCapacity: captured as {} (was {}); "
                "set it again",
                i, a.maxCapacity, b.maxCapacity));
        if (b.id != a.id)
            notes.push_back(fmt::format(
                "screwControllerData.allScrewDataList[{}].id: now {} (was {})", i, a.id, b.id));
    }
    // One screw with colours in the original is enough for the note, even when the totals agree.
    bool hadColours = false;
    for (const SingleScrewData& s : before.allScrewDataList) hadColours |= !s.nutColors.empty();
    if (hadColours || original.total != captured.total)
        notes.push_back(
            "nutColors and the colour counts are empty; run `threadlock-levels convert "
            "--to-colors`, "
            "then `threadlock-levels stats --write`");
    return notes;
}
