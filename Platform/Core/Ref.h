#pragma once
// A weak handle to an engine object or component.
//
// Hold a Ref<T> across frames instead of a T*: once the object is destroyed the Ref reads
// as empty (a destroyed instance counts as none), so a stale reference is harmless.

#include <cstdint>

#include "Platform/Core/Object.h"

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            _ptr = p;
            _slot = static_cast<const Object*>(p)->SlotIndex();
            _generation = static_cast<const Object*>(p)->SlotGeneration();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The object, or nullptr once it has been destroyed.
    T* Get() const { return (_ptr && Object::IsAlive(_slot, _generation)) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { _ptr = nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _ptr = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};
