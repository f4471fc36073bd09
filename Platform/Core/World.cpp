#include "Platform/Core/World.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "Platform/Core/Log.h"

// Sections: state; creation; destruction; scenes; frame passes; reset and queries.

namespace {
// --- state ---
std::vector<std::unique_ptr<GameObject>> g_objects;  // creation order; null once destroyed
std::vector<Component*> g_components;                // creation order; null once destroyed
std::vector<Component*> g_updatables;                // those with an Update; null once destroyed
std::vector<Component*> g_pendingStart;
std::vector<Component*> g_pendingAwake;
std::vector<Object*> g_pendingDestroy;
std::vector<std::unique_ptr<GameObject>> g_deadObjects;
std::vector<std::unique_ptr<Component>> g_deadComponents;
std::vector<World::DestroyListener> g_destroyListeners;
std::map<int, World::SceneBuilder> g_scenes;
std::function<void(int)> g_sceneLoaded;
int g_creationDepth = 0;
bool g_listsDirty = false;

void NotifyDestroyed(Object* o) {
    if (o->watchFlags == 0) return;
    for (auto l : g_destroyListeners) l(o);
}

template <class T>
void Compact(std::vector<T*>& v) {
    v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
}
}  // namespace

// --- creation ---

std::unique_ptr<GameObject> World::NewObject() { return std::unique_ptr<GameObject>(new GameObject()); }

void World::Adopt(std::unique_ptr<GameObject> obj) {
    obj->_worldIndex = static_cast<int32_t>(g_objects.size());
    g_objects.push_back(std::move(obj));
}

void World::BeginCreation() { ++g_creationDepth; }

void World::EndCreation() {
    if (--g_creationDepth > 0) return;
    // Awake may create more objects; those run their own Awake as they are made.
    std::vector<Component*> batch;
    batch.swap(g_pendingAwake);
    for (Component* c : batch) RunAwake(c);
}

void World::RegisterComponent(Component* c) {
    c->_orderIndex = static_cast<int32_t>(g_components.size());
    g_components.push_back(c);
    if (c->_wantsUpdate) {
        c->_updateIndex = static_cast<int32_t>(g_updatables.size());
        g_updatables.push_back(c);
    }
    g_pendingStart.push_back(c);
    if (g_creationDepth > 0)
        g_pendingAwake.push_back(c);
    else
        RunAwake(c);
}

void World::RunAwake(Component* c) {
    if (c->IsDestroyed() || c->_awoken) return;
    if (!c->_gameObject->ActiveInHierarchy()) return;  // runs when the object is activated
    c->_awoken = true;
    c->Awake();
    UpdateLive(c);
}

void World::UpdateLive(Component* c) {
    const bool live = c->_awoken && !c->IsDestroyed() && !c->_gameObject->_destroying && c->isActiveAndEnabled();
    if (live == c->_live) return;
    c->_live = live;
    if (live)
        c->OnEnable();
    else
        c->OnDisable();
}

void World::RefreshLive(GameObject* obj) {
    std::vector<GameObject*> tree;
    CollectTree(obj, tree);
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->_components.size(); ++i) UpdateLive(o->_components[i].get());
}

void World::OnActivated(GameObject* obj) {
    std::vector<GameObject*> tree;
    CollectTree(obj, tree);
    for (GameObject* o : tree) {
        if (!o->ActiveInHierarchy()) continue;
        // Index loop: an Awake may add components to its own object.
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->_awoken) {
                UpdateLive(c);
            } else if (g_creationDepth > 0) {
                if (std::find(g_pendingAwake.begin(), g_pendingAwake.end(), c) == g_pendingAwake.end())
                    g_pendingAwake.push_back(c);
            } else {
                RunAwake(c);
            }
        }
    }
}

GameObject* World::Instantiate(const Template& t, Transform* parent) {
    CreationScope scope;
    GameObject* root = GameObject::Create(t.name, parent);
    if (t.build) t.build(*root);
    return root;
}

// --- destruction ---

void World::AddDestroyListener(DestroyListener listener) {
    if (std::find(g_destroyListeners.begin(), g_destroyListeners.end(), listener) == g_destroyListeners.end())
        g_destroyListeners.push_back(listener);
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->IsDestroyed() || obj->_pendingDestroy) return;
    obj->_pendingDestroy = true;
    g_pendingDestroy.push_back(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->IsDestroyed()) return;
    g_pendingDestroy.push_back(c);
}

void World::CollectTree(GameObject* obj, std::vector<GameObject*>& order) {
    order.push_back(obj);
    for (Transform* child : obj->transform.Children()) CollectTree(child->gameObject(), order);
}

void World::DestroyImmediate(GameObject* obj) {
    if (!obj || obj->IsDestroyed() || obj->_destroying) return;
    std::vector<GameObject*> order;
    CollectTree(obj, order);
    for (GameObject* o : order) o->_destroying = true;
    // Hooks first, while every object of the tree can still be reached: OnDisable of the
    // whole tree, then OnDestroy.
    for (GameObject* o : order)
        for (size_t i = 0; i < o->_components.size(); ++i) UpdateLive(o->_components[i].get());
    for (GameObject* o : order) {
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->_awoken && !c->IsDestroyed()) c->OnDestroy();
        }
    }
    for (GameObject* o : order) {
        for (auto& c : o->_components) NotifyDestroyed(c.get());
        NotifyDestroyed(o);
    }
    obj->transform.SetParent(nullptr, false);
    for (GameObject* o : order) {
        for (auto& c : o->_components) {
            if (c->_orderIndex >= 0) g_components[static_cast<size_t>(c->_orderIndex)] = nullptr;
            if (c->_updateIndex >= 0) g_updatables[static_cast<size_t>(c->_updateIndex)] = nullptr;
            c->ReleaseSlot();
        }
        o->ReleaseSlot();
        g_deadObjects.push_back(std::move(g_objects[static_cast<size_t>(o->_worldIndex)]));
    }
    g_listsDirty = true;
}

void World::DestroyImmediate(Component* c) {
    if (!c || c->IsDestroyed()) return;
    if (c->_live) {
        c->_live = false;
        c->OnDisable();
    }
    if (c->_awoken) c->OnDestroy();
    NotifyDestroyed(c);
    if (c->_orderIndex >= 0) g_components[static_cast<size_t>(c->_orderIndex)] = nullptr;
    if (c->_updateIndex >= 0) g_updatables[static_cast<size_t>(c->_updateIndex)] = nullptr;
    c->ReleaseSlot();
    auto& list = c->_gameObject->_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            g_deadComponents.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
    g_listsDirty = true;
}

// --- scenes ---

void World::RegisterScene(int buildIndex, SceneBuilder builder) { g_scenes[buildIndex] = std::move(builder); }

void World::LoadScene(int buildIndex) { s_pendingScene = buildIndex; }

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Only a root can be kept; a child is kept with its root.
    if (obj->transform.Parent()) obj->transform.SetParent(nullptr, true);
    obj->_survivesLoads = true;
}

void World::SetSceneLoadedListener(std::function<void(int)> listener) { g_sceneLoaded = std::move(listener); }

void World::ApplyPendingSceneLoad() {
    if (s_pendingScene < 0) return;
    int index = s_pendingScene;
    s_pendingScene = -1;
    auto it = g_scenes.find(index);
    if (it == g_scenes.end()) {
        Log::Error(fmt::format("Scene {} is not registered", index));
        return;
    }
    std::vector<GameObject*> doomed;
    for (auto& o : g_objects)
        if (o && !o->transform.Parent() && !o->_survivesLoads) doomed.push_back(o.get());
    for (GameObject* o : doomed) DestroyImmediate(o);
    s_activeScene = index;
    if (g_sceneLoaded) g_sceneLoaded(index);
    CreationScope scope;
    it->second();
}

// --- frame passes ---

bool World::IsPendingDestroy(const Component* c) {
    for (const Transform* t = &c->_gameObject->transform; t; t = t->Parent())
        if (t->gameObject()->_pendingDestroy) return true;
    return false;
}

void World::StartPass() {
    size_t n = g_pendingStart.size();
    size_t keep = 0;
    for (size_t i = 0; i < n; ++i) {
        Component* c = g_pendingStart[i];
        if (c->IsDestroyed() || c->_started) continue;
        // Marked for destruction: it never starts (its object goes at the end of this frame).
        if (IsPendingDestroy(c)) {
            g_pendingStart[keep++] = c;
            continue;
        }
        if (!c->_awoken || !c->isActiveAndEnabled()) {
            g_pendingStart[keep++] = c;
            continue;
        }
        c->_started = true;
        c->Start();
    }
    // Components created by a Start hook wait for the next frame's pass.
    size_t total = g_pendingStart.size();
    for (size_t i = n; i < total; ++i) g_pendingStart[keep++] = g_pendingStart[i];
    g_pendingStart.resize(keep);
}

void World::UpdatePass() {
    size_t n = g_updatables.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = g_updatables[i];
        if (!c || !c->_started || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        c->Update();
    }
}

void World::EndOfFramePass() {
    // A destroy hook may destroy more; keep going until nothing is left.
    while (!g_pendingDestroy.empty()) {
        std::vector<Object*> batch;
        batch.swap(g_pendingDestroy);
        for (Object* o : batch) {
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyImmediate(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyImmediate(c);
        }
    }
    if (!g_listsDirty) return;
    g_listsDirty = false;
    std::erase_if(g_pendingStart, [](Component* c) { return c->IsDestroyed(); });
    std::erase_if(g_pendingAwake, [](Component* c) { return c->IsDestroyed(); });
    Compact(g_components);
    Compact(g_updatables);
    for (size_t i = 0; i < g_components.size(); ++i) g_components[i]->_orderIndex = static_cast<int32_t>(i);
    for (size_t i = 0; i < g_updatables.size(); ++i) g_updatables[i]->_updateIndex = static_cast<int32_t>(i);
    g_objects.erase(std::remove(g_objects.begin(), g_objects.end(), nullptr), g_objects.end());
    for (size_t i = 0; i < g_objects.size(); ++i) g_objects[i]->_worldIndex = static_cast<int32_t>(i);
    g_deadComponents.clear();
    g_deadObjects.clear();
}

void World::QuitPass() {
    size_t n = g_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = g_components[i];
        if (c && c->_awoken && !c->IsDestroyed()) c->OnApplicationQuit();
    }
}

// --- reset and queries ---

void World::Reset() {
    std::vector<GameObject*> roots;
    for (auto& o : g_objects)
        if (o && !o->transform.Parent()) roots.push_back(o.get());
    for (GameObject* o : roots) DestroyImmediate(o);
    g_pendingDestroy.clear();
    g_listsDirty = true;
    EndOfFramePass();
    g_objects.clear();
    g_components.clear();
    g_updatables.clear();
    g_pendingStart.clear();
    g_pendingAwake.clear();
    g_scenes.clear();
    g_sceneLoaded = nullptr;
    g_destroyListeners.clear();
    g_creationDepth = 0;
    s_activeScene = -1;
    s_pendingScene = -1;
}

std::vector<GameObject*> World::AllObjects() {
    std::vector<GameObject*> out;
    for (auto& o : g_objects)
        if (o && !o->IsDestroyed()) out.push_back(o.get());
    return out;
}

size_t World::LiveComponentCount() {
    size_t n = 0;
    for (Component* c : g_components)
        if (c && !c->IsDestroyed()) ++n;
    return n;
}

GameObject* World::Find(std::string_view name) {
    for (auto& o : g_objects)
        if (o && !o->IsDestroyed() && o->name == name) return o.get();
    return nullptr;
}
