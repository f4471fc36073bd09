#pragma once
// What the renderer draws: the mesh renderers and particle effects that are active and
// enabled, in the order they were made, and the backdrop behind them.
//
// A component joins in its OnEnable and leaves in its OnDisable (so on being disabled, on its
// object or an ancestor being deactivated, and on being destroyed), and leaves on being freed
// in any case. A backend walks these lists each frame instead of searching the world; a
// component made, disabled or destroyed between two frames is in, or out of, the next one. A
// component freed after its run has ended has no list left to leave.

#include <cstdint>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Core/RunState.h"

class MeshRenderer;
class ParticleSystem;

// The lists of one run (the Engine holds them; see RunState.h). Draw order counts from the
// run's start, so a run draws the same whatever ran before it in the process.
struct DrawListState {
    std::vector<MeshRenderer*> meshes;
    std::vector<ParticleSystem*> effects;
    uint64_t nextOrder = 0;
    // The gradient behind the scene where no mesh is, from the frame's bottom edge to its top.
    glm::vec4 backdropBottom = DefaultBackdropBottom, backdropTop = DefaultBackdropTop;
    static constexpr glm::vec4 DefaultBackdropBottom{0.05f, 0.06f, 0.11f, 1};
    static constexpr glm::vec4 DefaultBackdropTop{0.16f, 0.22f, 0.36f, 1};
};

class DrawList {
public:
    static const std::vector<MeshRenderer*>& Meshes();
    static const std::vector<ParticleSystem*>& Effects();

    // For the listed components: the place of the next one made, and joining and leaving.
    static uint64_t NextOrder();
    static void Join(MeshRenderer* renderer);
    static void Leave(MeshRenderer* renderer);
    static void Join(ParticleSystem* effect);
    static void Leave(ParticleSystem* effect);

    // The backdrop's colours (opaque, linear RGB) from now on; a new run starts with the
    // defaults above.
    static void SetBackdrop(glm::vec4 bottom, glm::vec4 top);
    static glm::vec4 BackdropBottom();
    static glm::vec4 BackdropTop();
};
