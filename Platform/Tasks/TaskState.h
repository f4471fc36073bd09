#pragma once
// Inside the task system: the task slots and waits of one run. The Engine holds it (see
// Platform/Core/RunState.h); game code uses Tasks (Task.h) instead.

#include <coroutine>
#include <cstdint>
#include <vector>

#include "Platform/Tasks/Task.h"

class Component;

namespace tasks_detail {
using Promise = Task::promise_type;

struct Slot {
    std::coroutine_handle<Promise> root;
    std::coroutine_handle<> current;  // the innermost suspended frame: what to resume
    Component* owner = nullptr;
    uint32_t ownerSlot = 0, ownerGeneration = 0;
    uint32_t generation = 1;
    uint32_t token = 0;
    bool alive = false;
    bool running = false;
    bool stopRequested = false;
    bool killRequested = false;
};

enum class WaitKind : uint8_t { Frames, GameTime, UnscaledTime, Ready };

// Kept small: the task step scans every waiting entry once a frame.
struct WaitEntry {
    int64_t until;       // frame number or time in ns
    int64_t askedFrame;  // the frame in which the wait was asked
    uint32_t index;      // the task's slot
    uint32_t token;      // the suspension it belongs to; tokens never repeat
    WaitKind kind;
};

struct DueEntry {
    uint32_t index, token;
};

struct TaskWaiter {
    uint32_t waiterIndex, waiterGeneration, waiterToken;
    uint32_t targetIndex, targetGeneration;
};
}  // namespace tasks_detail

struct TaskState {
    TaskState() = default;
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;
    // Whatever still runs goes with the run: its frames (and their locals) are destroyed.
    ~TaskState() {
        for (tasks_detail::Slot& s : slots)
            if (s.root) s.root.destroy();
    }

    std::vector<tasks_detail::Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<tasks_detail::WaitEntry> waits;
    std::vector<tasks_detail::DueEntry> due;
    uint32_t nextToken = 0;
    std::vector<tasks_detail::TaskWaiter> taskWaiters;
    int running = 0;
    uint32_t current = UINT32_MAX;  // the slot of the task running now
    bool readyAdded = false;
};
