#include "Platform/Render/DrawList.h"

#include <algorithm>

#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/ParticleSystem.h"

namespace {
DrawListState& State() {
    return RunState<DrawListState>::Get();
}

// Kept in the order the components were made, whatever order they join in: drawing order
// then does not depend on what was switched off and on.
template <class T>
void Insert(std::vector<T*>& list, T* item) {
    auto at = std::upper_bound(list.begin(), list.end(), item, [](const T* a, const T* b) {
        return a->DrawOrder() < b->DrawOrder();
    });
    // upper_bound lands just past an equal order, so a component already listed sits right before
    // it. With orders 2, 5, 9, joining 5 again points at 9, finds 5 before it and adds nothing.
    if (at != list.begin() && *(at - 1) == item) return;
    list.insert(at, item);
}
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    auto at = std::lower_bound(list.begin(), list.end(), item, [](const T* a, const T* b) {
        return a->DrawOrder() < b->DrawOrder();
    });
    if (at != list.end() && *at == item) list.erase(at);
}
}  // namespace

const std::vector<MeshRenderer*>& DrawList::Meshes() {
    return State().meshes;
}
const std::vector<ParticleSystem*>& DrawList::Effects() {
    return State().effects;
}
void DrawList::SetBackdrop(glm::vec4 bottom, glm::vec4 top) {
    State().backdropBottom = bottom;
    State().backdropTop = top;
}
// A backend may draw while no run is on (a test's bare frame): the defaults then.
glm::vec4 DrawList::BackdropBottom() {
    const DrawListState* s = RunState<DrawListState>::Find();
    return s ? s->backdropBottom : DrawListState::DefaultBackdropBottom;
}
glm::vec4 DrawList::BackdropTop() {
    const DrawListState* s = RunState<DrawListState>::Find();
    return s ? s->backdropTop : DrawListState::DefaultBackdropTop;
}
uint64_t DrawList::NextOrder() {
    return State().nextOrder++;
}
void DrawList::Join(MeshRenderer* renderer) {
    Insert(State().meshes, renderer);
}
void DrawList::Leave(MeshRenderer* renderer) {
    if (DrawListState* state = RunState<DrawListState>::Find()) Erase(state->meshes, renderer);
}
void DrawList::Join(ParticleSystem* effect) {
    Insert(State().effects, effect);
}
void DrawList::Leave(ParticleSystem* effect) {
    if (DrawListState* state = RunState<DrawListState>::Find()) Erase(state->effects, effect);
}
