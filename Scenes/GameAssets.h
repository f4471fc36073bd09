#pragma once
// Everything the scenes are made from that comes from files: the level pack, the nut tuning
// and materials, the sounds (made at start-up) and the looks of the board. Loaded once per
// run; the scenes' objects point into it, so it outlives every scene.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/CheckedFile.h"
#include "Platform/Render/Material.h"
#include "Scenes/BoardMeshes.h"
#include "Scripts/Data/BoardLookSo.h"
#include "Scripts/Data/Level System/LevelDataFile.h"
#include "Scripts/Data/NutAnimationSo.h"
#include "Scripts/Data/NutMaterialSo.h"

struct GameAssets {
    std::filesystem::path assetsDir;
    LevelPack pack;
    NutAnimationSo nutAnimationSo;
    NutMaterialSo nutMaterialSo;
    AudioClip pickNutSound, placeNutSound, winSound, loseSound, screwCompletedSound,
        buttonClickSound, refusedMoveSound;
    // Today's screws (the first board's).
    Material screwMaterial{.name = "Screw"};
    // The screw a hint points to: its base, its ring and its rod. A colour no nut has and
    // far from the gold of a finished screw and the red of a refusal.
    Material hintMaterial{
        .name = "Hint", .color = {0.22f, 0.92f, 0.96f, 1}, .metallic = 0.1f, .smoothness = 0.7f};
    // A finished screw: its rod and the cap over it.
    Material completedMaterial{.name = "Completed",
                               .color = {1.0f, 0.72f, 0.12f, 1},
                               .metallic = 0.55f,
                               .smoothness = 0.75f};
    // The flash of a screw that refused the lifted nut.
    Material refusedMaterial{
        .name = "Refused", .color = {0.95f, 0.16f, 0.16f, 1}, .metallic = 0.1f, .smoothness = 0.5f};
    BoardMeshes meshes;
    // Today's plate (the first board's).
    Material plateMaterial{.name = "Plate"};
    // Every look of the theme shop by its place among its kind (ThemeTable): the nut sets'
    // materials and the boards' looks. The first of each is today's look, which is also what
    // nutMaterialSo, screwMaterial and plateMaterial hold.
    std::vector<NutMaterialSo> nutSets;
    std::vector<BoardLookSo> boardLooks;
    // The nut set and the board at a place; today's for a place there is none at. Loaded
    // assets only (Load).
    const NutMaterialSo& NutSet(int number) const;
    const BoardLookSo& BoardLook(int number) const;

    // The bundled assets folder: the one the build made from the source tree's Assets/
    // (tools/bake), unless THREADLOCK_ASSETS is set.
    static std::filesystem::path DefaultAssetsDir();
    // The font the interface's texts are drawn with, in an assets folder: its baked atlas,
    // with the size and checksum this build made it with.
    static CheckedFile Font(const std::filesystem::path& assetsDir);
    // Loads the assets; levelsDir empty means the bundled pack. On failure, nothing and a
    // message naming the file and the field.
    static std::unique_ptr<GameAssets> Load(const std::filesystem::path& assetsDir,
                                            const std::filesystem::path& levelsDir,
                                            std::string& error);
};
