#pragma once
// An object of a scene: a name, an active flag, a layer, a transform, components.
//
// Objects are owned by the World. Create one with GameObject::Create (it joins the open
// scene), give it components with AddComponent<T>(), and end it with World::Destroy (at the
// end of the frame) or World::DestroyImmediate (at once). Children go with their parent.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/Core/Object.h"
#include "Platform/Core/Transform.h"

class Component;

class GameObject : public Object {
public:
    // A new active object under parent (nullptr: a root of the open scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    std::string name;
    // Collision layer index 0..31 (ray casts take a mask of layers).
    int layer = 0;
    Transform transform{this};

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Kept through scene loads (roots only; a child goes with its root).
    bool SurvivesLoads() const { return _survivesLoads; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    // First T on this object or its descendants, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    ~GameObject() override;

private:
    friend class World;
    GameObject() = default;
    void AttachComponent(std::unique_ptr<Component> c, bool wantsUpdate);

    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _survivesLoads = false;
    bool _pendingDestroy = false;
    bool _destroying = false;
    int32_t _worldIndex = -1;  // position in the world's list of objects
};

#include "Platform/Core/Component.h"

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    // Only components that write their own Update are visited every frame.
    constexpr bool wantsUpdate =
        !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
    AttachComponent(std::move(c), wantsUpdate);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform.Children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    for (Transform* child : transform.Children()) {
        auto sub = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}
