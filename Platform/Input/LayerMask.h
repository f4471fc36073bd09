#pragma once
// Named collision layers 0..31 and masks of them. Layer 0 is "Default"; the others are named
// on first use, and the names belong to the running engine (a new engine knows only
// "Default").

#include <array>
#include <string>
#include <string_view>

#include "Platform/Core/RunState.h"

// The layer names of one run (the Engine holds it; see RunState.h).
struct LayerMaskState {
    std::array<std::string, 32> names = {"Default"};
};

class LayerMask {
public:
    // The index of a named layer, adding the name on first use; -1 when all 32 are taken.
    static int NameToLayer(std::string_view name);
    // The mask of the named layers (unknown names add nothing).
    static int GetMask(std::string_view name);
    static std::string LayerToName(int layer);
};
