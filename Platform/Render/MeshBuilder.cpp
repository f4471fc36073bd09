/*
 * Builds shapes by adding vertices and then joining their indices into triangles. Each path to a
 * triangle ends in Triangle, which reads the stored positions and normals to settle the winding,
 * so vertices must be added before they are joined. Faces that meet at a sharp edge get their own
 * vertices there, because a vertex holds just one normal.
 */
#include "Platform/Render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// Sections: the builder; rounded box; cube and quad.

// --- the builder ---

uint32_t MeshBuilder::Vertex(Vector3 p, Vector3 n, Vector2 uv, float decal) {
    // The normal must not be zero, since normalising divides by its length.
    mesh.vertices.push_back({p, glm::normalize(n), uv, decal});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh.vertices;
    const Vector3 cross = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // The cross product is twice the triangle's area, so this drops areas below about 5e-8, where
    // no reliable facing could be worked out.
    if (glm::dot(cross, cross) < 1e-14f) return;
    const Vector3 n = v[a].normal + v[b].normal + v[c].normal;
    // A negative dot means the winding faces against the summed normals; swapping two corners
    // reverses it.
    if (glm::dot(cross, n) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void MeshBuilder::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void MeshBuilder::FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    // C++ leaves the order of these Vertex calls open, so the array order may vary, but each
    // returned index still names its own corner.
    Quad(Vertex(a, n), Vertex(b, n), Vertex(c, n), Vertex(d, n));
}

// --- rounded box ---

MeshData MeshShapes::RoundedBox(Vector3 size, float cornerRadius, float bevel) {
    constexpr float Pi = MeshBuilder::Pi;
    MeshBuilder w;
    const Vector3 half = size * 0.5f;
    // The lower bound keeps the top rim's radius, cr - bevel, above zero; the upper one keeps the
    // corner centres from crossing. std::clamp needs bevel + 0.001 to be no more than the smaller
    // half side.
    const float cr = std::clamp(cornerRadius, bevel + 1e-3f, std::min(half.x, half.z));
    bevel = std::min(bevel, half.y);
    // The outline: four quarter circles, counter-clockwise from the +x +z corner.
    const int steps = 8;
    std::vector<std::pair<Vector2, Vector2>> outline;  // centre of the corner, direction
    const std::array<Vector2, 4> centres{
        Vector2(half.x - cr, half.z - cr), Vector2(-(half.x - cr), half.z - cr),
        Vector2(-(half.x - cr), -(half.z - cr)), Vector2(half.x - cr, -(half.z - cr))};
    // Nine directions a corner make 36 points. One corner's last direction equals the next one's
    // first, but around another centre, so the quad between them is the straight side. If the
    // centres coincide, that quad collapses and Triangle drops it.
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= steps; ++s) {
            const float a = (static_cast<float>(c) + static_cast<float>(s) / steps) * Pi / 2;
            outline.push_back({centres[static_cast<size_t>(c)], Vector2(std::cos(a), std::sin(a))});
        }
    const int n = static_cast<int>(outline.size());
    auto at = [&](int i, float radius, float y) {
        const auto& [centre, dir] = outline[static_cast<size_t>(i)];
        return Vector3(centre.x + dir.x * radius, y, centre.y + dir.y * radius);
    };
    auto normal = [&](int i) {
        return Vector3(outline[static_cast<size_t>(i)].second.x, 0,
                       outline[static_cast<size_t>(i)].second.y);
    };
    const Vector3 up(0, 1, 0);
    w.ClosedGrid(1, n, [&](int row, int i) {
        return std::pair{at(i, cr, row == 0 ? -half.y : half.y - bevel), normal(i)};
    });
    // The bevel repeats the wall's top ring with normals tilted 45 degrees up. For height 1,
    // radius 0.3 and bevel 0.05 it runs from y 0.45 at radius 0.3 to y 0.5 at radius 0.25.
    w.ClosedGrid(1, n, [&](int row, int i) {
        return std::pair{row == 0 ? at(i, cr, half.y - bevel) : at(i, cr - bevel, half.y),
                         normal(i) + up};
    });
    for (float y : {half.y, -half.y}) {
        const Vector3 face(0, y > 0 ? 1.0f : -1.0f, 0);
        // The bottom has no bevel, so its cap keeps the full radius.
        const float radius = y > 0 ? cr - bevel : cr;
        const uint32_t centre = w.Vertex({0, y, 0}, face);
        const auto rim = static_cast<uint32_t>(w.mesh.vertices.size());
        for (int i = 0; i < n; ++i) w.Vertex(at(i, radius, y), face);
        for (int i = 0; i < n; ++i)
            w.Triangle(centre, rim + static_cast<uint32_t>(i),
                       rim + static_cast<uint32_t>((i + 1) % n));
    }
    return std::move(w.mesh);
}

// --- cube and quad ---

MeshData MeshShapes::Cube() {
    MeshBuilder w;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            // For axis 0 and s = 1, n is +x, u is +y and v is +z, so the corners start at (0.5,
            // -0.5, -0.5). With s = -1 the same order winds inwards and Triangle turns it.
            Vector3 n(0), u(0), v(0);
            n[axis] = s;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            const Vector3 c = n * 0.5f;
            w.FlatQuad(c - (u + v) * 0.5f, c + (u - v) * 0.5f, c + (u + v) * 0.5f,
                       c + (v - u) * 0.5f, n);
        }
    return std::move(w.mesh);
}

MeshData MeshShapes::Quad() {
    MeshBuilder w;
    const Vector3 n(0, 0, -1);
    w.Quad(w.Vertex({-0.5f, -0.5f, 0}, n, {0, 0}), w.Vertex({0.5f, -0.5f, 0}, n, {1, 0}),
           w.Vertex({0.5f, 0.5f, 0}, n, {1, 1}), w.Vertex({-0.5f, 0.5f, 0}, n, {0, 1}));
    return std::move(w.mesh);
}
