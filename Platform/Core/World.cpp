/*
 * Runs the life of objects and components, from creation through the frame passes to release. A
 * new component is listed, gets Awake once its object is active and creation has ended, then waits
 * in pendingStart for StartPass before UpdatePass will call it. Destroy only queues;
 * EndOfFramePass drains the queue through DestroyImmediate, which runs the hooks, blanks the list
 * entries and parks the memory in the dead lists. Gaps are closed, indexes renumbered and memory
 * freed only at the end of that pass, so raw pointers and list positions hold until then.
 */
#include "Platform/Core/World.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "Platform/Core/Log.h"
#include "Platform/Core/WorldState.h"

// Sections: state; creation; destruction; scenes; frame passes; clearing and queries.

namespace {
// --- state ---
WorldState& W() {
    return RunState<WorldState>::Get();
}

void NotifyDestroyed(Object* o) {
    // Objects whose watchFlags are 0 skip the listeners altogether.
    if (o->watchFlags == 0) return;
    for (auto l : W().destroyListeners) l(o);
}

template <class T>
void Compact(std::vector<T*>& v) {
    // Keeps the order of what remains, but positions shift, so stored indexes must be renumbered
    // afterwards.
    v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
}
}  // namespace

// --- creation ---

std::unique_ptr<GameObject> World::NewObject() {
    return std::unique_ptr<GameObject>(new GameObject());
}

void World::Adopt(std::unique_ptr<GameObject> obj) {
    // DestroyImmediate finds the owning pointer through this index, so it must match the object's
    // place in the list.
    obj->_worldIndex = static_cast<int32_t>(W().objects.size());
    W().objects.push_back(std::move(obj));
}

void World::BeginCreation() {
    ++W().creationDepth;
}

void World::EndCreation() {
    // Creations nest: with a depth of 2, the inner end leaves 1 and returns, and only the outer
    // end runs the waiting Awakes.
    if (--W().creationDepth > 0) return;
    // Awake may create more objects; those run their own Awake as they are made.
    std::vector<Component*> batch;
    // Swapped out first, so hooks that queue more components fill a fresh list, not the one being
    // walked.
    batch.swap(W().pendingAwake);
    for (Component* c : batch) RunAwake(c);
}

void World::RegisterComponent(Component* c) {
    c->_orderIndex = static_cast<int32_t>(W().components.size());
    W().components.push_back(c);
    if (c->_wantsUpdate) {
        c->_updateIndex = static_cast<int32_t>(W().updatables.size());
        W().updatables.push_back(c);
    }
    W().pendingStart.push_back(c);
    if (W().creationDepth > 0)
        W().pendingAwake.push_back(c);
    else
        RunAwake(c);
}

void World::RunAwake(Component* c) {
    if (c->IsDestroyed() || c->_awoken) return;
    if (!c->_gameObject->ActiveInHierarchy()) return;  // runs when the object is activated
    // Set before the hook, so an Awake that leads back here can't run a second time.
    c->_awoken = true;
    c->Awake();
    UpdateLive(c);
}

void World::UpdateLive(Component* c) {
    // The state is worked out afresh and compared with the last one told, so OnEnable and
    // OnDisable fire only on a change and calling this again is harmless. A component that hasn't
    // awoken is never live, which keeps OnEnable after Awake.
    const bool live =
        c->_awoken && !c->IsDestroyed() && !c->_gameObject->_destroying && c->isActiveAndEnabled();
    if (live == c->_live) return;
    // Stored before the hook runs, so a nested call compares against the new state.
    c->_live = live;
    if (live)
        c->OnEnable();
    else
        c->OnDisable();
}

void World::RefreshLive(GameObject* obj) {
    // The tree is listed before any hook runs, since a hook may change the child lists.
    std::vector<GameObject*> tree;
    CollectTree(obj, tree);
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->_components.size(); ++i) UpdateLive(o->_components[i].get());
}

void World::OnActivated(GameObject* obj) {
    std::vector<GameObject*> tree;
    CollectTree(obj, tree);
    for (GameObject* o : tree) {
        // A child switched off itself stays inactive under an active parent, and its components go
        // on waiting.
        if (!o->ActiveInHierarchy()) continue;
        // Index loop: an Awake may add components to its own object.
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->_awoken) {
                UpdateLive(c);
            } else if (W().creationDepth > 0) {
                // RegisterComponent may have queued it already during this creation.
                if (std::find(W().pendingAwake.begin(), W().pendingAwake.end(), c) ==
                    W().pendingAwake.end())
                    W().pendingAwake.push_back(c);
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
    if (std::find(W().destroyListeners.begin(), W().destroyListeners.end(), listener) ==
        W().destroyListeners.end())
        W().destroyListeners.push_back(listener);
}

void World::Destroy(GameObject* obj) {
    // A second request for the same object is dropped by the flag.
    if (!obj || obj->IsDestroyed() || obj->_pendingDestroy) return;
    obj->_pendingDestroy = true;
    W().pendingDestroy.push_back(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->IsDestroyed()) return;
    // A component may be queued twice, or after its object: DestroyImmediate skips it if it is
    // already destroyed, and its memory is held until the queue is empty.
    W().pendingDestroy.push_back(c);
}

void World::CollectTree(GameObject* obj, std::vector<GameObject*>& order) {
    // Parents come before their children, and the hooks run in that order.
    order.push_back(obj);
    for (Transform* child : obj->transform.Children()) CollectTree(child->gameObject(), order);
}

void World::DestroyImmediate(GameObject* obj) {
    if (!obj || obj->IsDestroyed() || obj->_destroying) return;
    std::vector<GameObject*> order;
    CollectTree(obj, order);
    // Marking the whole tree first makes UpdateLive find every component not live, and stops a
    // hook from destroying an object of this tree a second time.
    for (GameObject* o : order) o->_destroying = true;
    // Hooks first, while every object of the tree can still be reached: OnDisable of the
    // whole tree, then OnDestroy.
    for (GameObject* o : order)
        for (size_t i = 0; i < o->_components.size(); ++i) UpdateLive(o->_components[i].get());
    for (GameObject* o : order) {
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            // A component that never awoke gets no OnDestroy.
            if (c->_awoken && !c->IsDestroyed()) c->OnDestroy();
        }
    }
    for (GameObject* o : order) {
        for (auto& c : o->_components) NotifyDestroyed(c.get());
        NotifyDestroyed(o);
    }
    // Takes the tree out of its parent's child list. The move may call RefreshLive, but
    // _destroying keeps components from being enabled again.
    obj->transform.SetParent(nullptr, false);
    for (GameObject* o : order) {
        for (auto& c : o->_components) {
            // Blanked, not erased: a pass may be walking this list by index, and erasing would
            // shift the entries it has yet to reach.
            if (c->_orderIndex >= 0) W().components[static_cast<size_t>(c->_orderIndex)] = nullptr;
            if (c->_updateIndex >= 0)
                W().updatables[static_cast<size_t>(c->_updateIndex)] = nullptr;
            c->ReleaseSlot();
        }
        o->ReleaseSlot();
        // Ownership moves to deadObjects, so pointers still held in pendingStart or pendingDestroy
        // can be tested until EndOfFramePass.
        W().deadObjects.push_back(std::move(W().objects[static_cast<size_t>(o->_worldIndex)]));
    }
    W().listsDirty = true;
}

void World::DestroyImmediate(Component* c) {
    if (!c || c->IsDestroyed()) return;
    // Done by hand because the component isn't marked destroyed yet: UpdateLive could still find
    // it live and skip OnDisable.
    if (c->_live) {
        c->_live = false;
        c->OnDisable();
    }
    if (c->_awoken) c->OnDestroy();
    NotifyDestroyed(c);
    if (c->_orderIndex >= 0) W().components[static_cast<size_t>(c->_orderIndex)] = nullptr;
    if (c->_updateIndex >= 0) W().updatables[static_cast<size_t>(c->_updateIndex)] = nullptr;
    c->ReleaseSlot();
    auto& list = c->_gameObject->_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            W().deadComponents.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
    W().listsDirty = true;
}

// --- scenes ---

void World::RegisterScene(int buildIndex, SceneBuilder builder) {
    W().scenes[buildIndex] = std::move(builder);
}

void World::LoadScene(int buildIndex) {
    // One request is held: a later call before the load replaces the earlier one.
    W().pendingScene = buildIndex;
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Only a root can be kept; a child is kept with its root.
    if (obj->transform.Parent()) obj->transform.SetParent(nullptr, true);
    obj->_survivesLoads = true;
}

void World::SetSceneLoadedListener(std::function<void(int)> listener) {
    W().sceneLoaded = std::move(listener);
}

void World::ApplyPendingSceneLoad() {
    if (W().pendingScene < 0) return;
    int index = W().pendingScene;
    // Cleared before any hook or builder runs, so a LoadScene they call is kept for the next time
    // instead of being lost.
    W().pendingScene = -1;
    auto it = W().scenes.find(index);
    if (it == W().scenes.end()) {
        Log::Error(fmt::format("Scene {} is not registered", index));
        return;
    }
    // Roots are gathered first because destroy hooks may add to the object list. Children go with
    // their root.
    std::vector<GameObject*> doomed;
    for (auto& o : W().objects)
        if (o && !o->transform.Parent() && !o->_survivesLoads) doomed.push_back(o.get());
    for (GameObject* o : doomed) DestroyImmediate(o);
    W().activeScene = index;
    // The listener runs when the old objects are gone and the new index is set, but before the
    // builder makes anything.
    if (W().sceneLoaded) W().sceneLoaded(index);
    CreationScope scope;
    it->second();
}

// --- frame passes ---

bool World::IsPendingDestroy(const Component* c) {
    // A mark on any parent counts, since the whole tree goes with it.
    for (const Transform* t = &c->_gameObject->transform; t; t = t->Parent())
        if (t->gameObject()->_pendingDestroy) return true;
    return false;
}

void World::StartPass() {
    size_t n = W().pendingStart.size();
    // Entries that must wait are packed to the front in place. With A, B, C queued, B inactive and
    // A's Start adding D, A and C start, B moves to place 0, D to place 1, and the list shrinks to
    // 2.
    size_t keep = 0;
    for (size_t i = 0; i < n; ++i) {
        Component* c = W().pendingStart[i];
        if (c->IsDestroyed() || c->_started) continue;
        // Marked for destruction: it never starts (its object goes at the end of this frame).
        if (IsPendingDestroy(c)) {
            W().pendingStart[keep++] = c;
            continue;
        }
        // Stays queued until it is awake and enabled, however many frames that takes.
        if (!c->_awoken || !c->isActiveAndEnabled()) {
            W().pendingStart[keep++] = c;
            continue;
        }
        c->_started = true;
        c->Start();
    }
    // Components created by a Start hook wait for the next frame's pass.
    size_t total = W().pendingStart.size();
    for (size_t i = n; i < total; ++i) W().pendingStart[keep++] = W().pendingStart[i];
    W().pendingStart.resize(keep);
}

void World::UpdatePass() {
    WorldState& w = W();
    // The count is fixed up front and entries are read by index, because an Update may add
    // components and make the vector reallocate.
    size_t n = w.updatables.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = w.updatables[i];
        // Null entries are components destroyed since the last cleanup; the _started test keeps
        // Update from coming before Start.
        if (!c || !c->_started || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        c->Update();
    }
}

void World::EndOfFramePass() {
    // A destroy hook may destroy more; keep going until nothing is left.
    while (!W().pendingDestroy.empty()) {
        // Hooks that call Destroy add to the emptied queue, which the outer loop picks up in its
        // next round.
        std::vector<Object*> batch;
        batch.swap(W().pendingDestroy);
        for (Object* o : batch) {
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyImmediate(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyImmediate(c);
        }
    }
    if (!W().listsDirty) return;
    W().listsDirty = false;
    // Destroyed components must leave these lists before the dead lists are cleared below, or
    // their pointers would dangle.
    std::erase_if(W().pendingStart, [](Component* c) { return c->IsDestroyed(); });
    std::erase_if(W().pendingAwake, [](Component* c) { return c->IsDestroyed(); });
    Compact(W().components);
    Compact(W().updatables);
    // Closing gaps moves entries: in A, null, C, the last goes from 2 to 1. With a stale index,
    // destroying C later would blank the wrong entry.
    for (size_t i = 0; i < W().components.size(); ++i)
        W().components[i]->_orderIndex = static_cast<int32_t>(i);
    for (size_t i = 0; i < W().updatables.size(); ++i)
        W().updatables[i]->_updateIndex = static_cast<int32_t>(i);
    W().objects.erase(std::remove(W().objects.begin(), W().objects.end(), nullptr),
                      W().objects.end());
    for (size_t i = 0; i < W().objects.size(); ++i)
        W().objects[i]->_worldIndex = static_cast<int32_t>(i);
    W().deadComponents.clear();
    W().deadObjects.clear();
}

void World::QuitPass() {
    size_t n = W().components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = W().components[i];
        if (c && c->_awoken && !c->IsDestroyed()) c->OnApplicationQuit();
    }
}

void World::ApplicationPausePass(bool paused) {
    // By index: a hook may create components, which are not told of this change.
    const size_t n = W().components.size();
    // The second bound covers a list that got shorter during a hook.
    for (size_t i = 0; i < n && i < W().components.size(); ++i) {
        Component* c = W().components[i];
        if (c && c->_awoken && !c->IsDestroyed()) c->OnApplicationPause(paused);
    }
}

// --- clearing and queries ---

void World::DestroyAll() {
    // Takes every root, including those kept across scene loads.
    std::vector<GameObject*> roots;
    for (auto& o : W().objects)
        if (o && !o->transform.Parent()) roots.push_back(o.get());
    for (GameObject* o : roots) DestroyImmediate(o);
    W().pendingDestroy.clear();
    // Forces the cleanup to run even when there was nothing to destroy; otherwise EndOfFramePass
    // would return early.
    W().listsDirty = true;
    EndOfFramePass();
}

int World::ActiveSceneIndex() {
    return W().activeScene;
}

std::vector<GameObject*> World::AllObjects() {
    std::vector<GameObject*> out;
    for (auto& o : W().objects)
        if (o && !o->IsDestroyed()) out.push_back(o.get());
    return out;
}

size_t World::LiveComponentCount() {
    size_t n = 0;
    // Counts disabled and not yet awoken components too; this isn't the _live flag.
    for (Component* c : W().components)
        if (c && !c->IsDestroyed()) ++n;
    return n;
}

GameObject* World::Find(std::string_view name) {
    // Goes in list order, so of several objects with the same name the earliest added wins;
    // inactive ones are found as well.
    for (auto& o : W().objects)
        if (o && !o->IsDestroyed() && o->name == name) return o.get();
    return nullptr;
}
