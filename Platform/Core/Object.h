#pragma once
// The base of everything the engine owns: game objects and their components.
//
// Every live object holds a slot in one process-wide table; a slot's generation goes up
// when its object is destroyed, so a Ref taken earlier reads as empty from then on. The table
// is not a run's state (RunState.h): it holds no object once a run's world has gone, and
// being shared it keeps a Ref taken in one run empty in the next instead of finding a new
// object in a reused slot.

#include <cstdint>
#include <string>

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t SlotIndex() const { return _slot; }
    uint32_t SlotGeneration() const { return _generation; }
    // True once the object has been destroyed (its destroy hooks have run).
    bool IsDestroyed() const { return _destroyed; }

    // Bits that engine modules set to be told about this object's destruction
    // (tasks it owns, tweens that target it); see World::AddDestroyListener.
    uint8_t watchFlags = 0;

    // Whether the slot still holds the object of that generation.
    static bool IsAlive(uint32_t slot, uint32_t generation);

protected:
    friend class World;
    // Frees the slot: every Ref to this object reads as empty from now on.
    void ReleaseSlot();

private:
    uint32_t _slot = 0;
    uint32_t _generation = 0;
    bool _destroyed = false;
};
