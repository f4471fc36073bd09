/*
 * Maps layer names to bit positions through the run's table of 32 names, where an empty string
 * marks a free slot.
 */
#include "Platform/Input/LayerMask.h"

#include <array>

namespace {
std::array<std::string, 32>& Names() {
    return RunState<LayerMaskState>::Get().names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    // Starts at 1, so slot 0 is never handed out: the first new name gets layer 1 and mask 2.
    for (int i = 1; i < 32; ++i) {
        if (names[static_cast<size_t>(i)].empty()) {
            names[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    }
    return -1;
}

int LayerMask::GetMask(std::string_view name) {
    int layer = NameToLayer(name);
    return layer < 0 ? 0 : (1 << layer);
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : std::string();
}
