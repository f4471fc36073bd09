#include "Platform/Render/DrawList.h"

#include <algorithm>

#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/ParticleSystem.h"

namespace {
// Never freed, so that a component freed late in the program's exit still finds them.
std::vector<MeshRenderer*>& s_meshes = *new std::vector<MeshRenderer*>;
std::vector<ParticleSystem*>& s_effects = *new std::vector<ParticleSystem*>;
uint64_t s_nextOrder = 0;

// Kept in the order the components were made, whatever order they join in: drawing order
// then does not depend on what was switched off and on.
template <class T>
void Insert(std::vector<T*>& list, T* item) {
    auto at = std::upper_bound(list.begin(), list.end(), item, [](const T* a, const T* b) {
        return a->DrawOrder() < b->DrawOrder();
    });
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
    return s_meshes;
}
const std::vector<ParticleSystem*>& DrawList::Effects() {
    return s_effects;
}
uint64_t DrawList::NextOrder() {
    return s_nextOrder++;
}
void DrawList::Join(MeshRenderer* renderer) {
    Insert(s_meshes, renderer);
}
void DrawList::Leave(MeshRenderer* renderer) {
    Erase(s_meshes, renderer);
}
void DrawList::Join(ParticleSystem* effect) {
    Insert(s_effects, effect);
}
void DrawList::Leave(ParticleSystem* effect) {
    Erase(s_effects, effect);
}
