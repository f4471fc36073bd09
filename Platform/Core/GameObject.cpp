/*
 * Creates game objects and changes the flags that decide whether they and their components are
 * active. World takes ownership of a new object, while components stay in their object's own list.
 * Flags and back pointers are set before World is called, so it sees the new state.
 */
#include "Platform/Core/GameObject.h"

#include "Platform/Core/World.h"

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto owned = World::NewObject();
    GameObject* obj = owned.get();
    obj->name = std::move(name);
    World::Adopt(std::move(owned));
    if (parent) obj->transform.SetParent(parent, false);
    return obj;
}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform; t; t = t->Parent())
        if (!t->gameObject()->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Taken before the flag changes, to tell a real deactivation from one under an inactive
    // parent. Activating under an inactive parent calls neither World function.
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    if (active && ActiveInHierarchy())
        World::OnActivated(this);
    else if (wasActive)
        World::RefreshLive(this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, bool wantsUpdate) {
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_wantsUpdate = wantsUpdate;
    _components.push_back(std::move(c));
    World::RegisterComponent(raw);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    World::UpdateLive(this);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}
