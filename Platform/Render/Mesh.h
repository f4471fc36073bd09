#pragma once
// A mesh the game registers: its triangles and how the renderer treats it.
//
// The game builds the data (see MeshBuilder for the tools) and makes a Mesh from a MeshDesc
// once, for as long as anything may draw it; a MeshRenderer points at it. A field left out
// of the description means the usual case, so a plain mesh is just its name and data:
//
//     Mesh cube({.name = "Cube", .data = MeshShapes::Cube()});
//
// Triangles are wound so that, with the vertices a, b, c, cross(b - a, c - a) points out of
// the surface (along the vertex normals). In the engine's left-handed space that is
// clockwise on screen, which the GL backend declares as the front face.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Render/RenderResource.h"

struct MeshVertex {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 1, 0};
    // On a decal face: where the point lies on the face, 0..1 across and up; else 0.
    Vector2 uv{0, 0};
    // 1 on the faces a material's surface shader may draw a decal on, else 0.
    float decal = 0;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    // Width over height of a decal face, so a decal keeps its shape on it; 0 for a mesh
    // without decal faces.
    float decalAspect = 0.0f;
};

struct MeshDesc {
    std::string name{};
    // What is drawn, at the object's scale.
    MeshData data{};
    // What goes into the shadow map instead of data: a simpler solid just inside the mesh
    // costs the software rasterizer far less. None: data itself.
    std::optional<MeshData> shadow{};
    // False for something under everything else (a floor), which has nothing to shadow.
    bool castsShadow = true;
    // A surface with no far side (a quad): it goes into the shadow map both ways round.
    bool sheet = false;
    // Drawn after the other meshes, so that the depth test drops its hidden fragments before
    // they are shaded (a floor under everything).
    bool drawLast = false;
    // How far the mesh reaches from its object's origin beyond half the object's largest
    // scale, for fitting the shadow map around what is drawn (0.5: a unit mesh and a margin).
    float extent = 0.5f;
    // Set for a mesh built for its object's actual size (rounded corners that keep their
    // radius): called with the object's scale, once per distinct size, and the scale is then
    // not applied again. data is unused then.
    std::function<MeshData(Vector3 size)> buildForSize{};
};

class Mesh : public RenderResource {
public:
    explicit Mesh(MeshDesc description);

    const MeshDesc desc;

    // Empty if the data can be drawn; else what is wrong with it, as "<name>: <field>:
    // <problem>" (the renderer logs it once and draws nothing of the mesh).
    const std::string& Problem() const { return _problem; }

    // The same check for data built later (for a size); empty if it can be drawn.
    static std::string Check(const std::string& name, const char* field, const MeshData& data);

private:
    std::string _problem;
};
