#pragma once
// The engine's meshes, built in code at start-up: no model files to ship or load.
//
// Sizes are in engine units and match the board's templates: a nut is 0.29 high with a
// circumradius of 0.40 and a 0.17 hole, so stacked nuts 0.32 apart leave a small gap and
// the screw's rod (0.10 core, 0.035 thread) passes through the hole. Every mesh stands on
// its object's origin the way its template expects: the nut is centred on it, the rod and
// the base rise from it, the cube and the quad are centred (the quad faces -z, towards a
// camera that looks along +z).
//
// Triangles are wound so that, with the vertices a, b, c, cross(b - a, c - a) points out of
// the surface (along the vertex normals). In the engine's left-handed space that is
// clockwise on screen, which the GL backend declares as the front face.

#include <cstdint>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Render/MeshRenderer.h"

struct MeshVertex {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 1, 0};
    // On a symbol face: where the point lies on the face, 0..1 across and up; else 0.
    Vector2 uv{0, 0};
    // 1 on the faces that carry the material's symbol (the nut's six sides), else 0.
    float symbol = 0;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    // Width over height of a symbol face, so a symbol keeps its shape on it; 0 for a mesh
    // without symbol faces.
    float symbolAspect = 0.0f;
};

class ProceduralMesh {
public:
    // Nut sizes (see above).
    static constexpr float NutRadius = 0.40f;
    static constexpr float NutHeight = 0.29f;
    static constexpr float NutHoleRadius = 0.17f;
    static constexpr float NutBevel = 0.035f;
    // The rod reaches above a full stack of five nuts.
    static constexpr float RodHeight = 1.78f;

    // The mesh of a kind, at its natural size (the plate as a unit box).
    static MeshData Build(MeshKind kind);
    // A box of the given size with rounded upright edges and a bevelled top rim: the board
    // plate, built for its object's actual size so the corners keep their roundness.
    static MeshData RoundedBox(Vector3 size, float cornerRadius, float bevel);

    static MeshData Nut();
    static MeshData Screw();
    // The rod for the shadow map only: its core and tip without the thread, a fraction of the
    // triangles. Inside the threaded rod, so it never shadows the rod's own surface.
    static MeshData ScrewShadow();
    // The nut for the shadow map only: a plain hexagonal prism just inside the bevels, without
    // the hole (the rod fills it).
    static MeshData NutShadow();
    static MeshData ScrewBase();
    // The base for the shadow map only: a plain twelve-sided disc just inside it.
    static MeshData ScrewBaseShadow();
    static MeshData Cube();
    static MeshData Quad();
};
