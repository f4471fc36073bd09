#pragma once
// One shared instance per asset type for the run (event channels, tuning assets).
//
// Get<T>() makes the instance on first use; it belongs to the running engine and goes when
// the engine does (the latest made first), so every test's engine starts with fresh channels.

#include <cstddef>
#include <memory>
#include <vector>

#include "Platform/Core/RunState.h"

// The shared instances of one run (the Engine holds it; see RunState.h).
class SharedAssetsState {
public:
    SharedAssetsState() = default;
    SharedAssetsState(const SharedAssetsState&) = delete;
    SharedAssetsState& operator=(const SharedAssetsState&) = delete;
    // The latest made goes first: a later asset may point at an earlier one.
    ~SharedAssetsState() {
        for (auto it = _made.rbegin(); it != _made.rend(); ++it)
            _slots[*it].destroy(_slots[*it].instance);
    }

    template <class T>
    T& Get() {
        const size_t index = IndexOf<T>();
        if (index < _slots.size() && _slots[index].instance)
            return *static_cast<T*>(_slots[index].instance);
        // Made before its slot is touched: a constructor may ask for other assets.
        auto made = std::make_unique<T>();
        if (index >= _slots.size()) _slots.resize(index + 1);
        _made.reserve(_made.size() + 1);  // nothing can fail once the instance is held
        _slots[index] = {made.release(), [](void* p) { delete static_cast<T*>(p); }};
        _made.push_back(index);
        return *static_cast<T*>(_slots[index].instance);
    }

private:
    // A number per asset type, the same for every run.
    static size_t NextIndex() {
        static size_t next = 0;
        return next++;
    }
    template <class T>
    static size_t IndexOf() {
        static const size_t index = NextIndex();
        return index;
    }
    struct Slot {
        void* instance = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    std::vector<Slot> _slots;
    std::vector<size_t> _made;  // indexes in the order the instances were made
};

class SharedAssets {
public:
    template <class T>
    static T& Get() {
        return RunState<SharedAssetsState>::Get().Get<T>();
    }
};
