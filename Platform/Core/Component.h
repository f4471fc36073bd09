#pragma once
// A behaviour attached to a game object.
//
// Hooks, in the order the engine calls them:
//   Awake             when the component is created (at the end of the template or scene
//                     build that created it, so fields set by the builder are visible), or
//                     when its object first becomes active if it was created inactive;
//   OnEnable          right after Awake if enabled, and again whenever it becomes active and
//                     enabled (SetEnabled(true), its object or an ancestor activated, moved
//                     under an active parent); never twice without an OnDisable between;
//   Start             in the first frame in which it is active and enabled, before any Update;
//   Update            every frame while active and enabled, in creation order;
//   OnDisable         when it stops being active and enabled (the opposite of each of the
//                     above), and just before OnDestroy if it was;
//   OnDestroy         when it is destroyed, if Awake ran;
//   OnApplicationPause when the application loses the screen (true: the window lost focus,
//                     the page was hidden, the phone took the app away) and when it gets it
//                     back (false); at the frame's input step after it happened;
//   OnApplicationQuit when the application quits, before anything is destroyed.
// Only components that override Update are visited by the per-frame pass.

#include "Platform/Core/Object.h"
#include "Platform/Core/Transform.h"

class GameObject;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _wantsUpdate = false;
    bool _live = false;         // OnEnable ran and OnDisable has not since
    int32_t _orderIndex = -1;   // position in the world's creation-order list
    int32_t _updateIndex = -1;  // position in the world's per-frame list, -1 if none
};

#include "Platform/Core/GameObject.h"

inline Transform& Component::transform() const {
    return _gameObject->transform;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
