#pragma once
// Named collision layers 0..31 and masks of them.

#include <string>
#include <string_view>

class LayerMask {
public:
    // The index of a named layer, adding the name on first use; -1 when all 32 are taken.
    static int NameToLayer(std::string_view name);
    // The mask of the named layers (unknown names add nothing).
    static int GetMask(std::string_view name);
    static std::string LayerToName(int layer);
    static void Reset();
};
