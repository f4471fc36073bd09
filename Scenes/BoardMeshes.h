#pragma once
// The board's meshes, built in code at start-up and registered with the renderer: the nut,
// the screw's rod and base, and the plate.
//
// Sizes are in engine units and match the templates (BoardTemplates): a nut is 0.29 high with
// a circumradius of 0.40 and a 0.17 hole, so stacked nuts 0.32 apart leave a small gap and the
// rod (0.10 core, 0.035 thread) passes through the hole. Each mesh stands on its object's
// origin the way its template expects: the nut is centred on it, the rod and the base rise
// from it, the plate is centred and built for its object's size. The nut's six sides are
// decal faces, where the nut materials' symbols are drawn.

#include "Platform/Render/Mesh.h"

struct BoardMeshes {
    static constexpr float NutRadius = 0.40f;
    static constexpr float NutHeight = 0.29f;
    static constexpr float NutHoleRadius = 0.17f;
    static constexpr float NutBevel = 0.035f;
    // The rod reaches above a full stack of five nuts.
    static constexpr float RodHeight = 1.78f;
    // A round lid wider than the nut's hole, over the rod's tip.
    static constexpr float CapWidth = 0.58f;
    static constexpr float CapHeight = 0.2f;

    BoardMeshes();

    Mesh nut;
    Mesh rod;
    Mesh base;
    Mesh plate;
    // The lid a finished screw wears over its rod's tip.
    Mesh cap;
    // A flat ring round the foot of the screw a hint points to, just wider than a nut, so it
    // shows round a full stack.
    Mesh ring;
    static constexpr float RingRadius = 0.54f;  // to the middle of its band
    static constexpr float RingBand = 0.08f;    // half the band's width

    // The data of each, and of the plain solids just inside them that stand in for them in
    // the shadow map (a fraction of the triangles; inside, so they never shadow the mesh's own
    // surface).
    static MeshData Nut();
    static MeshData NutShadow();
    static MeshData Rod();
    static MeshData RodShadow();
    static MeshData Base();
    static MeshData BaseShadow();
    static MeshData Plate(Vector3 size);
    static MeshData Ring();
};
