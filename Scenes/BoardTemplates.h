#pragma once
// The screw and nut templates: what a level designer would set up in an editor.
//
// Screw: the "Screw" layer with the shapes the taps hit, the threaded rod and its base, the
// point of the bottom nut, the point above where nuts appear and hover, and the completion
// effect (with a child effect). Nut: its renderer, colours and motion tuning.

#include <memory>

#include "Platform/Core/World.h"

struct GameAssets;
class NutMaterialSo;
struct Material;

struct BoardTemplates {
    Template nut;
    Template screw;
    // The looks the screws and nuts made from now on wear: the level scene sets the chosen
    // theme's before its board is built; today's look until then.
    const NutMaterialSo* nutSet = nullptr;
    const Material* screwMaterial = nullptr;

    // Height of the bottom nut's centre above the screw's base, and between stacked nuts.
    static constexpr float NutStartHeight = 0.2f;
    static constexpr float NutOffset = 0.32f;

    // The screw template points at the nut template, so the pair lives at one address.
    static std::unique_ptr<BoardTemplates> Make(const GameAssets& assets);
};
