#pragma once
// Tools for building mesh data in code (no model files to ship or load), and the plain shapes
// every game needs.
//
// MeshBuilder collects vertices and triangles; each triangle is turned to face along its
// vertices' normals, so a shape written with it need not track winding by hand (see Mesh.h
// for the winding the renderer expects). Shapes stand on their origin as noted.

#include <cmath>
#include <cstdint>
#include <utility>

#include "Platform/Core/Math.h"
#include "Platform/Render/Mesh.h"

class MeshBuilder {
public:
    static constexpr float Pi = 3.14159265358979f;

    MeshData mesh;

    // A vertex (the normal is normalised); its index.
    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv = {0, 0}, float decal = 0);
    // A triangle, turned to face along its normals; a collapsed one (a pole) adds nothing.
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    // a, b, c, d in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // A flat quad with one normal for all four corners.
    void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n);
    // A grid of rows x cols quads from point(row, col) -> {position, normal}, each row closed
    // around (cols points a row, rows + 1 rows).
    template <class F>
    void ClosedGrid(int rows, int cols, F point) {
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c < cols; ++c) {
                auto [p, n] = point(r, c);
                Vertex(p, n);
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const int c1 = (c + 1) % cols;
                auto at = [&](int rr, int cc) {
                    return base + static_cast<uint32_t>(rr * cols + cc);
                };
                Quad(at(r, c), at(r, c1), at(r + 1, c1), at(r + 1, c));
            }
    }

    // The point at angle (radians, from +x towards +z) on the circle of radius around the y
    // axis at height y, and the outward direction there.
    static Vector3 Around(float angle, float radius, float y) {
        return {radius * std::cos(angle), y, radius * std::sin(angle)};
    }
    static Vector3 Outward(float angle) { return {std::cos(angle), 0, std::sin(angle)}; }
};

namespace MeshShapes {
// A unit cube centred on the origin.
MeshData Cube();
// A unit square centred on the origin, facing -z (towards a camera that looks along +z).
MeshData Quad();
// A box of the given size centred on the origin, with rounded upright edges and a bevelled
// top rim.
MeshData RoundedBox(Vector3 size, float cornerRadius, float bevel);
}  // namespace MeshShapes
