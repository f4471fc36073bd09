/*
 * Gives each object a slot and generation from a shared table and recycles slots through a free
 * list.
 */
#include "Platform/Core/Object.h"

#include <vector>

namespace {
struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        _slot = free.back();
        free.pop_back();
    } else {
        _slot = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[_slot].ptr = this;
    _generation = slots[_slot].generation;
}

Object::~Object() {
    ReleaseSlot();
}

void Object::ReleaseSlot() {
    auto& slots = Slots();
    // After an early release the destructor calls this again, when the slot may already belong to
    // a newer object; the pointer check leaves that one alone.
    if (_slot < slots.size() && slots[_slot].ptr == this) {
        slots[_slot].ptr = nullptr;
        // An object made at generation 1 leaves 2 behind, so IsAlive(slot, 1) stays false even
        // once the slot is refilled.
        ++slots[_slot].generation;
        FreeSlots().push_back(_slot);
    }
    _destroyed = true;
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
    auto& slots = Slots();
    return slot < slots.size() && slots[slot].generation == generation &&
           slots[slot].ptr != nullptr;
}
