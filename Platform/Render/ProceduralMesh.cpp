#include "Platform/Render/ProceduralMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

// Sections: the writer; nut; screw rod; screw base; rounded box; cube and quad.

namespace {
constexpr float Pi = 3.14159265358979f;

// --- the writer ---

// Collects vertices and triangles; each triangle is turned to face along its vertices'
// normals, so the shapes below need not track winding by hand.
class Writer {
public:
    MeshData mesh;

    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv = {0, 0}, float symbol = 0) {
        mesh.vertices.push_back({p, glm::normalize(n), uv, symbol});
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh.vertices;
        const Vector3 cross = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(cross, cross) < 1e-14f) return;  // a collapsed corner (a pole) adds nothing
        const Vector3 n = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(cross, n) < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // a, b, c, d in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat quad with one normal for all four corners.
    void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
        Quad(Vertex(a, n), Vertex(b, n), Vertex(c, n), Vertex(d, n));
    }
    // A grid of rows x cols quads from a point function, each row closed around (cols points).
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
                auto at = [&](int rr, int cc) { return base + static_cast<uint32_t>(rr * cols + cc); };
                Quad(at(r, c), at(r, c1), at(r + 1, c1), at(r + 1, c));
            }
    }
};

Vector3 Flat(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }
Vector3 Dir(float angle) { return {std::cos(angle), 0, std::sin(angle)}; }
// The rounded tip of a rod: a half sphere of the rod's radius centred at tipCentre.
void RoundTip(Writer& w, float radius, float tipCentre, int latitudes, int around) {
    w.ClosedGrid(latitudes, around, [&](int row, int c) {
        const float a = 2 * Pi * static_cast<float>(c) / around;
        const float phi = (Pi / 2) * static_cast<float>(row) / latitudes;
        const Vector3 n(std::cos(phi) * std::cos(a), std::sin(phi), std::cos(phi) * std::sin(a));
        return std::pair{Vector3(0, tipCentre, 0) + radius * n, n};
    });
}
float Smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
}  // namespace

// --- nut ---

MeshData ProceduralMesh::Nut() {
    // The hole's rim has 6 * HoleSteps corners: enough to read as round at the nut's size on
    // screen; every step more is twelve triangles a nut on a software rasterizer.
    constexpr int HoleSteps = 2;
    Writer w;
    const float R = NutRadius, h = NutHeight * 0.5f, b = NutBevel, r = NutHoleRadius;
    const float inset = R - b / std::cos(Pi / 6);  // circumradius of the bevelled top and bottom
    const float y0 = -h + b, y1 = h - b;
    const Vector3 up(0, 1, 0);
    // Corners at 0, 60, ... degrees, so one flat side faces -z, towards the camera.
    auto corner = [](int k) { return static_cast<float>(k) * Pi / 3; };
    for (int k = 0; k < 6; ++k) {
        const float a0 = corner(k), a1 = corner(k + 1);
        const Vector3 n = Dir(a0 + Pi / 6);
        // The side carries the symbol.
        w.Quad(w.Vertex(Flat(a0, R, y0), n, {0, 0}, 1), w.Vertex(Flat(a1, R, y0), n, {1, 0}, 1),
               w.Vertex(Flat(a1, R, y1), n, {1, 1}, 1), w.Vertex(Flat(a0, R, y1), n, {0, 1}, 1));
        w.FlatQuad(Flat(a0, R, y1), Flat(a1, R, y1), Flat(a1, inset, h), Flat(a0, inset, h), n + up);
        w.FlatQuad(Flat(a0, R, y0), Flat(a1, R, y0), Flat(a1, inset, -h), Flat(a0, inset, -h), n - up);
        // Top and bottom rings: the hexagon's edge to the hole's arc, HoleSteps steps a side.
        for (float y : {h, -h}) {
            const Vector3 n2(0, y > 0 ? 1.0f : -1.0f, 0);
            for (int j = 0; j < HoleSteps; ++j) {
                const float t0 = static_cast<float>(j) / HoleSteps, t1 = static_cast<float>(j + 1) / HoleSteps;
                const Vector3 e0 = glm::mix(Flat(a0, inset, y), Flat(a1, inset, y), t0);
                const Vector3 e1 = glm::mix(Flat(a0, inset, y), Flat(a1, inset, y), t1);
                const float c0 = a0 + (a1 - a0) * t0, c1 = a0 + (a1 - a0) * t1;
                w.FlatQuad(e0, e1, Flat(c1, r, y), Flat(c0, r, y), n2);
            }
        }
    }
    // The hole, seen from inside.
    const int segments = 6 * HoleSteps;
    w.ClosedGrid(1, segments, [&](int row, int c) {
        const float a = 2 * Pi * static_cast<float>(c) / segments;
        return std::pair{Flat(a, r, row == 0 ? -h : h), -Dir(a)};
    });
    w.mesh.symbolAspect = R / (y1 - y0);
    return std::move(w.mesh);
}

// --- screw rod ---

MeshData ProceduralMesh::Screw() {
    Writer w;
    const float core = 0.10f, thread = 0.035f, pitch = 0.1f;
    const float tipCentre = RodHeight - core;
    // The rods are most of the board's triangles, and triangles are most of what a frame costs
    // the software rasterizer: ten columns still read as round at the rod's size on screen.
    const int around = 10, rowsPerPitch = 3;
    const int rows = static_cast<int>(tipCentre / pitch * rowsPerPitch);
    // A single-start thread: the radius rises and falls along a helix, fading out at both
    // ends so the rod meets its base and its rounded tip cleanly.
    auto radius = [&](float angle, float y) {
        float t = y / pitch - angle / (2 * Pi);
        t -= std::floor(t);
        const float ridge = Smoothstep(0.15f, 0.5f, t) * (1 - Smoothstep(0.5f, 0.85f, t));
        const float fade = Smoothstep(0.02f, 0.1f, y) * (1 - Smoothstep(tipCentre - 0.12f, tipCentre - 0.02f, y));
        return core + thread * ridge * fade;
    };
    auto surface = [&](float angle, float y) { return Flat(angle, radius(angle, y), y); };
    w.ClosedGrid(rows, around, [&](int row, int c) {
        const float a = 2 * Pi * static_cast<float>(c) / around;
        const float y = tipCentre * static_cast<float>(row) / static_cast<float>(rows);
        const float da = 1e-3f, dy = 1e-3f;
        const Vector3 alongA = surface(a + da, y) - surface(a - da, y);
        const Vector3 alongY = surface(a, y + dy) - surface(a, y - dy);
        Vector3 n = glm::cross(alongY, alongA);
        if (glm::dot(n, Dir(a)) < 0) n = -n;
        return std::pair{surface(a, y), n};
    });
    RoundTip(w, core, tipCentre, 4, around);
    return std::move(w.mesh);
}

MeshData ProceduralMesh::ScrewShadow() {
    Writer w;
    const float core = 0.10f, tipCentre = RodHeight - core;
    const int around = 10, latitudes = 3;
    w.ClosedGrid(1, around, [&](int row, int c) {
        const float a = 2 * Pi * static_cast<float>(c) / around;
        return std::pair{Flat(a, core, row == 0 ? 0.0f : tipCentre), Dir(a)};
    });
    RoundTip(w, core, tipCentre, latitudes, around);
    return std::move(w.mesh);
}

MeshData ProceduralMesh::NutShadow() {
    Writer w;
    const float h = NutHeight * 0.5f - 0.5f * NutBevel, R = NutRadius - NutBevel;
    const Vector3 up(0, 1, 0);
    auto corner = [](int k) { return static_cast<float>(k) * Pi / 3; };
    const uint32_t top = w.Vertex({0, h, 0}, up), bottom = w.Vertex({0, -h, 0}, -up);
    for (int k = 0; k < 6; ++k) {
        const float a0 = corner(k), a1 = corner(k + 1);
        w.FlatQuad(Flat(a0, R, -h), Flat(a1, R, -h), Flat(a1, R, h), Flat(a0, R, h), Dir(a0 + Pi / 6));
        w.Triangle(top, w.Vertex(Flat(a0, R, h), up), w.Vertex(Flat(a1, R, h), up));
        w.Triangle(bottom, w.Vertex(Flat(a0, R, -h), -up), w.Vertex(Flat(a1, R, -h), -up));
    }
    return std::move(w.mesh);
}

// --- screw base ---

MeshData ProceduralMesh::ScrewBase() {
    Writer w;
    const float R = 0.36f, height = 0.07f, bevel = 0.025f;
    const int segments = 28;
    const Vector3 up(0, 1, 0);
    w.ClosedGrid(1, segments, [&](int row, int c) {
        const float a = 2 * Pi * static_cast<float>(c) / segments;
        return std::pair{Flat(a, R, row == 0 ? 0.0f : height - bevel), Dir(a)};
    });
    w.ClosedGrid(1, segments, [&](int row, int c) {
        const float a = 2 * Pi * static_cast<float>(c) / segments;
        return std::pair{row == 0 ? Flat(a, R, height - bevel) : Flat(a, R - bevel, height), Dir(a) + up};
    });
    const uint32_t centre = w.Vertex({0, height, 0}, up);
    const auto rim = static_cast<uint32_t>(w.mesh.vertices.size());
    for (int c = 0; c < segments; ++c) w.Vertex(Flat(2 * Pi * static_cast<float>(c) / segments, R - bevel, height), up);
    for (int c = 0; c < segments; ++c)
        w.Triangle(centre, rim + static_cast<uint32_t>(c), rim + static_cast<uint32_t>((c + 1) % segments));
    return std::move(w.mesh);
}

MeshData ProceduralMesh::ScrewBaseShadow() {
    Writer w;
    const float R = 0.36f - 0.01f, height = 0.07f - 0.01f;
    const int segments = 12;
    const Vector3 up(0, 1, 0);
    w.ClosedGrid(1, segments, [&](int row, int c) {
        const float a = 2 * Pi * static_cast<float>(c) / segments;
        return std::pair{Flat(a, R, row == 0 ? 0.0f : height), Dir(a)};
    });
    for (float y : {height, 0.0f}) {
        const Vector3 face = y > 0 ? up : -up;
        const uint32_t centre = w.Vertex({0, y, 0}, face);
        const auto rim = static_cast<uint32_t>(w.mesh.vertices.size());
        for (int c = 0; c < segments; ++c) w.Vertex(Flat(2 * Pi * static_cast<float>(c) / segments, R, y), face);
        for (int c = 0; c < segments; ++c)
            w.Triangle(centre, rim + static_cast<uint32_t>(c), rim + static_cast<uint32_t>((c + 1) % segments));
    }
    return std::move(w.mesh);
}

// --- rounded box ---

MeshData ProceduralMesh::RoundedBox(Vector3 size, float cornerRadius, float bevel) {
    Writer w;
    const Vector3 half = size * 0.5f;
    const float cr = std::clamp(cornerRadius, bevel + 1e-3f, std::min(half.x, half.z));
    bevel = std::min(bevel, half.y);
    // The outline: four quarter circles, counter-clockwise from the +x +z corner.
    const int steps = 8;
    std::vector<std::pair<Vector2, Vector2>> outline;  // centre of the corner, direction
    const std::array<Vector2, 4> centres{Vector2(half.x - cr, half.z - cr), Vector2(-(half.x - cr), half.z - cr),
                                         Vector2(-(half.x - cr), -(half.z - cr)), Vector2(half.x - cr, -(half.z - cr))};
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
    auto normal = [&](int i) { return Vector3(outline[static_cast<size_t>(i)].second.x, 0, outline[static_cast<size_t>(i)].second.y); };
    const Vector3 up(0, 1, 0);
    w.ClosedGrid(1, n, [&](int row, int i) { return std::pair{at(i, cr, row == 0 ? -half.y : half.y - bevel), normal(i)}; });
    w.ClosedGrid(1, n, [&](int row, int i) {
        return std::pair{row == 0 ? at(i, cr, half.y - bevel) : at(i, cr - bevel, half.y), normal(i) + up};
    });
    for (float y : {half.y, -half.y}) {
        const Vector3 face(0, y > 0 ? 1.0f : -1.0f, 0);
        const float radius = y > 0 ? cr - bevel : cr;
        const uint32_t centre = w.Vertex({0, y, 0}, face);
        const auto rim = static_cast<uint32_t>(w.mesh.vertices.size());
        for (int i = 0; i < n; ++i) w.Vertex(at(i, radius, y), face);
        for (int i = 0; i < n; ++i) w.Triangle(centre, rim + static_cast<uint32_t>(i), rim + static_cast<uint32_t>((i + 1) % n));
    }
    return std::move(w.mesh);
}

// --- cube and quad ---

MeshData ProceduralMesh::Cube() {
    Writer w;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            Vector3 n(0), u(0), v(0);
            n[axis] = s;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            const Vector3 c = n * 0.5f;
            w.FlatQuad(c - (u + v) * 0.5f, c + (u - v) * 0.5f, c + (u + v) * 0.5f, c + (v - u) * 0.5f, n);
        }
    return std::move(w.mesh);
}

MeshData ProceduralMesh::Quad() {
    Writer w;
    const Vector3 n(0, 0, -1);
    w.Quad(w.Vertex({-0.5f, -0.5f, 0}, n, {0, 0}), w.Vertex({0.5f, -0.5f, 0}, n, {1, 0}),
           w.Vertex({0.5f, 0.5f, 0}, n, {1, 1}), w.Vertex({-0.5f, 0.5f, 0}, n, {0, 1}));
    return std::move(w.mesh);
}

MeshData ProceduralMesh::Build(MeshKind kind) {
    switch (kind) {
        case MeshKind::Cube: return Cube();
        case MeshKind::Nut: return Nut();
        case MeshKind::Screw: return Screw();
        case MeshKind::ScrewBase: return ScrewBase();
        case MeshKind::Plate: return RoundedBox({1, 1, 1}, 0.15f, 0.05f);
        case MeshKind::Quad: return Quad();
    }
    return Cube();
}
