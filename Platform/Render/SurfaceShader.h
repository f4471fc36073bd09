#pragma once
// A variant of the lit mesh shader that a game registers and a Material points at.
//
// The source is GLSL (ES 3.0) that defines
//
//     vec3 Surface(vec3 albedo)
//
// which turns the material's colour into the colour the fragment is lit with. It may read
// the mesh shader's inputs: vUv and vDecal (a mesh's decal faces and where on them, see
// MeshVertex), vWorld, vNormal, and the uniform uDecalAspect (the mesh's decalAspect). The
// backend compiles each shader once, the first time it draws with it; one that does not
// compile is logged with its name and the compiler's message, and its materials are drawn
// plain.

#include <string>
#include <utility>

#include "Platform/Render/RenderResource.h"

class SurfaceShader : public RenderResource {
public:
    SurfaceShader(std::string name, std::string source)
        : name(std::move(name)), source(std::move(source)) {}

    const std::string name;
    const std::string source;
};
