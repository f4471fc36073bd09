#pragma once
// Draws one of the engine's meshes with a material, placed by its object's transform.

#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Render/Material.h"

enum class MeshKind { Cube, Nut, Screw, ScrewBase, Plate, Quad };

class MeshRenderer : public Component {
public:
    MeshKind mesh = MeshKind::Cube;
    // The material shown; owned by an asset that outlives the scene.
    const Material* material = nullptr;
};
