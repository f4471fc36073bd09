#pragma once
// Draws a mesh the game registered with a material, placed by its object's transform. While
// active and enabled it is on the DrawList.
//
// To draw something new: build its MeshData (MeshBuilder, MeshShapes), make a Mesh from a
// MeshDesc once, and point a MeshRenderer's mesh and material at it. For a new look (a decal,
// a glow), make a SurfaceShader and set it on the Material; the renderer needs no change.

#include <cstdint>

#include "Platform/Core/Component.h"
#include "Platform/Render/DrawList.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"

class MeshRenderer : public Component {
public:
    ~MeshRenderer() override;

    // Both outlive the scene (they belong to the game's assets); no mesh: nothing drawn, no
    // material: a neutral grey.
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    // Where it stands on the DrawList: the order renderers were made in.
    uint64_t DrawOrder() const { return _drawOrder; }

private:
    uint64_t _drawOrder = DrawList::NextOrder();
};
