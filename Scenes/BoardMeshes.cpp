#include "Scenes/BoardMeshes.h"

#include <algorithm>
#include <cmath>

#include "Platform/Render/MeshBuilder.h"

// Sections: registration; nut; rod; the hint's ring; base; plate.

namespace {
constexpr float Pi = MeshBuilder::Pi;
Vector3 Flat(float angle, float radius, float y) {
    return MeshBuilder::Around(angle, radius, y);
}
Vector3 Dir(float angle) {
    return MeshBuilder::Outward(angle);
}

// The rounded tip of a rod: a half sphere of the rod's radius centred at tipCentre.
void RoundTip(MeshBuilder& w, float radius, float tipCentre, int latitudes, int around) {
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

// --- registration ---

BoardMeshes::BoardMeshes()
    : nut({.name = "Nut", .data = Nut(), .shadow = NutShadow()}),
      // The rod rises its full height from its object's origin.
      rod({.name = "Rod", .data = Rod(), .shadow = RodShadow(), .extent = RodHeight}),
      base({.name = "Base", .data = Base(), .shadow = BaseShadow()}),
      // The plate is under everything: it has nothing to shadow, and drawn last the depth test
      // drops its fragments under the nuts and screws before they are shaded.
      plate({.name = "Plate", .castsShadow = false, .drawLast = true, .buildForSize = Plate}),
      cap({.name = "Cap",
           .data = MeshShapes::RoundedBox({CapWidth, CapHeight, CapWidth}, 0.5f * CapWidth - 0.01f,
                                          0.05f)}),
      // Flat on the plate: it has nothing to shadow.
      ring({.name = "Ring", .data = Ring(), .castsShadow = false}) {}

// --- nut ---

MeshData BoardMeshes::Nut() {
    // The hole's rim has 6 * HoleSteps corners: enough to read as round at the nut's size on
    // screen; every step more is twelve triangles a nut on a software rasterizer.
    constexpr int HoleSteps = 2;
    MeshBuilder w;
    const float R = NutRadius, h = NutHeight * 0.5f, b = NutBevel, r = NutHoleRadius;
    const float inset = R - b / std::cos(Pi / 6);  // circumradius of the bevelled top and bottom
    const float y0 = -h + b, y1 = h - b;
    const Vector3 up(0, 1, 0);
    // Corners at 0, 60, ... degrees, so one flat side faces -z, towards the camera.
    auto corner = [](int k) { return static_cast<float>(k) * Pi / 3; };
    for (int k = 0; k < 6; ++k) {
        const float a0 = corner(k), a1 = corner(k + 1);
        const Vector3 n = Dir(a0 + Pi / 6);
        // The side is a decal face: it carries the material's symbol.
        w.Quad(w.Vertex(Flat(a0, R, y0), n, {0, 0}, 1), w.Vertex(Flat(a1, R, y0), n, {1, 0}, 1),
               w.Vertex(Flat(a1, R, y1), n, {1, 1}, 1), w.Vertex(Flat(a0, R, y1), n, {0, 1}, 1));
        w.FlatQuad(Flat(a0, R, y1), Flat(a1, R, y1), Flat(a1, inset, h), Flat(a0, inset, h),
                   n + up);
        w.FlatQuad(Flat(a0, R, y0), Flat(a1, R, y0), Flat(a1, inset, -h), Flat(a0, inset, -h),
                   n - up);
        // Top and bottom rings: the hexagon's edge to the hole's arc, HoleSteps steps a side.
        for (float y : {h, -h}) {
            const Vector3 n2(0, y > 0 ? 1.0f : -1.0f, 0);
            for (int j = 0; j < HoleSteps; ++j) {
                const float t0 = static_cast<float>(j) / HoleSteps,
                            t1 = static_cast<float>(j + 1) / HoleSteps;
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
    w.mesh.decalAspect = R / (y1 - y0);
    return std::move(w.mesh);
}

// --- rod ---

MeshData BoardMeshes::Rod() {
    MeshBuilder w;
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
        const float fade =
            Smoothstep(0.02f, 0.1f, y) * (1 - Smoothstep(tipCentre - 0.12f, tipCentre - 0.02f, y));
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

MeshData BoardMeshes::RodShadow() {
    MeshBuilder w;
    const float core = 0.10f, tipCentre = RodHeight - core;
    const int around = 10, latitudes = 3;
    w.ClosedGrid(1, around, [&](int row, int c) {
        const float a = 2 * Pi * static_cast<float>(c) / around;
        return std::pair{Flat(a, core, row == 0 ? 0.0f : tipCentre), Dir(a)};
    });
    RoundTip(w, core, tipCentre, latitudes, around);
    return std::move(w.mesh);
}

MeshData BoardMeshes::NutShadow() {
    MeshBuilder w;
    const float h = NutHeight * 0.5f - 0.5f * NutBevel, R = NutRadius - NutBevel;
    const Vector3 up(0, 1, 0);
    auto corner = [](int k) { return static_cast<float>(k) * Pi / 3; };
    const uint32_t top = w.Vertex({0, h, 0}, up), bottom = w.Vertex({0, -h, 0}, -up);
    for (int k = 0; k < 6; ++k) {
        const float a0 = corner(k), a1 = corner(k + 1);
        w.FlatQuad(Flat(a0, R, -h), Flat(a1, R, -h), Flat(a1, R, h), Flat(a0, R, h),
                   Dir(a0 + Pi / 6));
        w.Triangle(top, w.Vertex(Flat(a0, R, h), up), w.Vertex(Flat(a1, R, h), up));
        w.Triangle(bottom, w.Vertex(Flat(a0, R, -h), -up), w.Vertex(Flat(a1, R, -h), -up));
    }
    return std::move(w.mesh);
}

// --- the hint's ring ---

MeshData BoardMeshes::Ring() {
    // A band of rounded section, low and flat: a torus squashed to a third of its height.
    MeshBuilder w;
    const int around = 40, section = 8;
    const float flat = 0.35f;
    w.ClosedGrid(section, around, [&](int row, int c) {
        const float a = 2 * Pi * static_cast<float>(c) / around;
        const float s = 2 * Pi * static_cast<float>(row % section) / section;
        const float r = RingRadius + RingBand * std::cos(s);
        const float y = RingBand * flat * (1.0f + std::sin(s));
        const Vector3 n = Dir(a) * std::cos(s) + Vector3(0, std::sin(s) / flat, 0);
        return std::pair{Flat(a, r, y), n};
    });
    return std::move(w.mesh);
}

// --- base ---

MeshData BoardMeshes::Base() {
    MeshBuilder w;
    const float R = 0.36f, height = 0.07f, bevel = 0.025f;
    const int segments = 28;
    const Vector3 up(0, 1, 0);
    w.ClosedGrid(1, segments, [&](int row, int c) {
        const float a = 2 * Pi * static_cast<float>(c) / segments;
        return std::pair{Flat(a, R, row == 0 ? 0.0f : height - bevel), Dir(a)};
    });
    w.ClosedGrid(1, segments, [&](int row, int c) {
        const float a = 2 * Pi * static_cast<float>(c) / segments;
        return std::pair{row == 0 ? Flat(a, R, height - bevel) : Flat(a, R - bevel, height),
                         Dir(a) + up};
    });
    const uint32_t centre = w.Vertex({0, height, 0}, up);
    const auto rim = static_cast<uint32_t>(w.mesh.vertices.size());
    for (int c = 0; c < segments; ++c)
        w.Vertex(Flat(2 * Pi * static_cast<float>(c) / segments, R - bevel, height), up);
    for (int c = 0; c < segments; ++c)
        w.Triangle(centre, rim + static_cast<uint32_t>(c),
                   rim + static_cast<uint32_t>((c + 1) % segments));
    return std::move(w.mesh);
}

MeshData BoardMeshes::BaseShadow() {
    MeshBuilder w;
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
        for (int c = 0; c < segments; ++c)
            w.Vertex(Flat(2 * Pi * static_cast<float>(c) / segments, R, y), face);
        for (int c = 0; c < segments; ++c)
            w.Triangle(centre, rim + static_cast<uint32_t>(c),
                       rim + static_cast<uint32_t>((c + 1) % segments));
    }
    return std::move(w.mesh);
}

// --- plate ---

MeshData BoardMeshes::Plate(Vector3 size) {
    const float corner = std::min(0.45f, 0.2f * std::min(size.x, size.z));
    const float bevel = std::min(0.06f, 0.5f * size.y);
    return MeshShapes::RoundedBox(size, corner, bevel);
}
