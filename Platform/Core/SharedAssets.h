#pragma once
// One shared instance per asset type for the whole run (event channels, tuning assets).
//
// Get<T>() makes the instance on first use; it lives until Reset(), which the frame loop
// calls when a run ends, so every test starts with fresh channels.

#include <memory>
#include <vector>

class SharedAssets {
public:
    template <class T>
    static T& Get() {
        auto& slot = Slot<T>();
        if (!slot) {
            slot = std::make_unique<T>();
            Resetters().push_back([] { Slot<T>().reset(); });
        }
        return *slot;
    }
    static void Reset() {
        auto resetters = std::move(Resetters());
        Resetters().clear();
        for (auto it = resetters.rbegin(); it != resetters.rend(); ++it) (*it)();
    }

private:
    template <class T>
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
    static std::vector<void (*)()>& Resetters() {
        static std::vector<void (*)()> r;
        return r;
    }
};
