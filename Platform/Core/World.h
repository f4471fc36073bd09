#pragma once
// The World owns every game object of the run and drives their hooks.
//
// Creation scopes. While a scope is open (a scene build, a template instantiation), new
// components wait for their Awake; when the outermost scope closes, every waiting Awake
// runs in creation order, so the builder's field values are in place. Outside any scope,
// AddComponent runs Awake at once.
//
// Destruction. Destroy marks an object (and its children) for the end of the frame;
// DestroyImmediate runs the destroy hooks now. Either way the memory is given back at the
// end of the frame, so a component may destroy its own object from one of its hooks.
//
// The frame loop (Platform/App) calls the Run* and *Pass functions in the frame's order. The
// world belongs to the running engine (WorldState.h, RunState.h): a new engine has no
// objects, scenes or listeners.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Core/GameObject.h"

class Component;

// A template: builds an object's content (components, children) under a fresh root.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

class World {
public:
    // --- creation ---
    static void BeginCreation();
    static void EndCreation();
    // A new root named after the template, under parent (local placement kept), built by the
    // template; Awake has run on all of it when this returns (unless a scope is open).
    static GameObject* Instantiate(const Template& t, Transform* parent = nullptr);

    // --- destruction ---
    static void Destroy(GameObject* obj);
    static void Destroy(Component* c);
    static void DestroyImmediate(GameObject* obj);
    static void DestroyImmediate(Component* c);
    // Called after the destroy hooks of every destroyed object whose watchFlags has bits set.
    using DestroyListener = void (*)(Object* obj);
    static void AddDestroyListener(DestroyListener listener);

    // --- scenes ---
    using SceneBuilder = std::function<void()>;
    static void RegisterScene(int buildIndex, SceneBuilder builder);
    // Full-replacement load, applied at the scene step of the next frame.
    static void LoadScene(int buildIndex);
    static int ActiveSceneIndex();
    static void DontDestroyOnLoad(GameObject* obj);
    // Told the build index whenever a load takes effect (the trace's scene line).
    static void SetSceneLoadedListener(std::function<void(int)> listener);

    // --- frame passes, in frame order ---
    static void ApplyPendingSceneLoad();
    static void StartPass();
    static void UpdatePass();
    static void EndOfFramePass();
    // The application quits: OnApplicationQuit on every live component, in creation order.
    static void QuitPass();
    // The application lost the screen or got it back: OnApplicationPause on every live
    // component, in creation order.
    static void ApplicationPausePass(bool paused);

    // Destroys every object now, running their destroy hooks: the end of a run (the engine
    // then drops the world itself, scenes and listeners with it).
    static void DestroyAll();

    // Live objects, in creation order (roots and children).
    static std::vector<GameObject*> AllObjects();
    static size_t LiveComponentCount();
    static GameObject* Find(std::string_view name);

    // Internal: used by GameObject and Component.
    static void RegisterComponent(Component* c);
    static void OnActivated(GameObject* obj);
    // Brings OnEnable/OnDisable of obj's tree in line with what is now active (after a
    // deactivation or a move to another parent).
    static void RefreshLive(GameObject* obj);
    // Runs OnEnable or OnDisable if c's being active and enabled no longer matches its hooks.
    static void UpdateLive(Component* c);
    static std::unique_ptr<GameObject> NewObject();
    static void Adopt(std::unique_ptr<GameObject> obj);

private:
    // The object and everything under it, pre-order.
    static void CollectTree(GameObject* obj, std::vector<GameObject*>& order);
    static void RunAwake(Component* c);
    static bool IsPendingDestroy(const Component* c);
};

// Opens a creation scope for its lifetime: Awake of what is created inside runs at its end.
class CreationScope {
public:
    CreationScope() { World::BeginCreation(); }
    ~CreationScope() { World::EndCreation(); }
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;
};
