/*
 * Runs coroutine tasks from a table of slots. Starting a task puts its root coroutine in a slot
 * and runs it to its first wait; each suspension stores the innermost coroutine and a fresh token
 * in the slot, and ResumeDue later resumes the tasks whose waits are over. A handle is a slot
 * index plus a generation, so it goes stale when the slot is freed, and a token does the same for
 * a single suspension. Slots can move whenever a task runs, so references to them must be fetched
 * again afterwards.
 */
#include "Platform/Tasks/Task.h"

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"
#include "Platform/Tasks/TaskState.h"

// Sections: frame pool; task slots; waits; starting and ending; the task step.

namespace tasks_detail {
// --- frame pool ---
// Size classes of 64 bytes; frames larger than the biggest class go to the heap.
namespace {
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;
// Lives inside the freed block itself, so the free lists need no memory of their own.
struct FreeNode {
    FreeNode* next;
};
FreeNode* g_free[kClasses] = {};
}  // namespace

void* AllocateFrame(std::size_t size) {
    // Rounds up to whole classes: 100 bytes gives class 2, a 128-byte block. The largest pooled
    // class is 31, or 1984 bytes; 1985 bytes gives 32 and goes to the heap.
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls >= kClasses) return ::operator new(size);
    if (FreeNode* n = g_free[cls]) {
        g_free[cls] = n->next;
        return n;
    }
    return ::operator new(cls* kClassBytes);
}

void FreeFrame(void* p, std::size_t size) {
    // Must match the rounding in AllocateFrame, or a block would land on the list of a class it is
    // too small for. Pooled blocks stay on their list for reuse and aren't given back to the heap.
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = g_free[cls];
    g_free[cls] = n;
}
}  // namespace tasks_detail

namespace {
using namespace tasks_detail;
// Bit in an object's watchFlags that says it has owned a task, so destroying other objects skips
// the slot scan.
constexpr uint8_t kWatchTasks = 1;

// --- task slots ---
TaskState& T() {
    return RunState<TaskState>::Get();
}

Slot* SlotOf(uint32_t index, uint32_t generation) {
    if (index >= T().slots.size()) return nullptr;
    Slot& s = T().slots[index];
    return (s.alive && s.generation == generation) ? &s : nullptr;
}

// --- waits ---
// Every task suspends through here: the fields are read once, into locals.
uint32_t ParkCurrent(std::coroutine_handle<> h) {
    TaskState& t = T();
    Slot& s = t.slots[t.current];
    // A new token makes wait entries and wakers from the task's earlier suspensions stale. The
    // handle kept beside it may be a nested child's, so resuming continues there and not at the
    // root.
    const uint32_t token = ++t.nextToken;
    s.current = h;
    s.token = token;
    return token;
}

void AddWait(WaitKind kind, int64_t until, std::coroutine_handle<> h) {
    TaskState& t = T();
    const uint32_t current = t.current;
    const uint32_t token = ParkCurrent(h);
    t.waits.push_back({until, Time::frameCount(), current, token, kind});
}

void WakeTaskWaiters(uint32_t index, uint32_t generation);

// --- starting and ending ---
void FreeSlot(uint32_t index) {
    // The slot is emptied and its generation raised before the coroutine is destroyed, because
    // destructors of its locals may call back into this code; a Kill on the task's own handle then
    // finds nothing. The old generation is kept to find the tasks waiting for this one.
    Slot& s = T().slots[index];
    uint32_t generation = s.generation;
    auto root = s.root;
    s.root = {};
    s.current = {};
    s.owner = nullptr;
    s.alive = false;
    s.running = false;
    s.stopRequested = s.killRequested = false;
    ++s.generation;
    T().freeSlots.push_back(index);
    --T().running;
    // Destroying the root destroys every child task it holds, and their locals.
    if (root) root.destroy();
    WakeTaskWaiters(index, generation);
}

// Runs a slot's task until it next waits, then tidies up if it ended.
void Run(uint32_t index) {
    TaskState& t = T();
    // Runs nest when a task starts another, so the outer task has to become current again
    // afterwards.
    const uint32_t previous = t.current;
    t.current = index;
    Slot& running = t.slots[index];
    running.running = true;
    running.current.resume();  // may start tasks: the slots may move
    t.current = previous;
    Slot& s = t.slots[index];
    s.running = false;
    if (s.root.done()) {
        // Copied out first, since FreeSlot destroys the promise that holds it. The rethrow comes
        // last, when the slot is already free.
        std::exception_ptr error = s.root.promise().error;
        FreeSlot(index);
        if (error) std::rethrow_exception(error);
    } else if (s.killRequested) {
        FreeSlot(index);
    }
}

void OnObjectDestroyed(Object* obj) {
    if (!(obj->watchFlags & kWatchTasks)) return;
    // Indexes and rereads the size each time, because Kill runs destructors that may start tasks
    // and grow the slots.
    for (uint32_t i = 0; i < T().slots.size(); ++i) {
        Slot& s = T().slots[i];
        // The pointer alone isn't enough: a later object can have the same address, but not the
        // same slot and generation.
        if (s.alive && s.owner == obj && s.ownerSlot == obj->SlotIndex() &&
            s.ownerGeneration == obj->SlotGeneration())
            TaskHandle{i, s.generation}.Kill();
    }
}

TaskHandle StartImpl(Component* owner, Task task) {
    auto h = task.Release();
    if (!h) return {};
    uint32_t index;
    if (!T().freeSlots.empty()) {
        index = T().freeSlots.back();
        T().freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(T().slots.size());
        T().slots.push_back({});
    }
    Slot& s = T().slots[index];
    s.root = h;
    s.current = h;
    s.alive = true;
    s.token = 0;
    if (owner) {
        s.owner = owner;
        s.ownerSlot = owner->SlotIndex();
        s.ownerGeneration = owner->SlotGeneration();
        owner->watchFlags |= kWatchTasks;
        World::AddDestroyListener(&OnObjectDestroyed);
    }
    ++T().running;
    // Built before Run, which can move the slots. A task that ends without waiting gives a handle
    // that is already stale.
    TaskHandle handle{index, s.generation};
    Run(index);
    return handle;
}

void WakeTaskWaiters(uint32_t index, uint32_t generation) {
    for (size_t i = 0; i < T().taskWaiters.size();) {
        TaskWaiter w = T().taskWaiters[i];
        if (w.targetIndex == index && w.targetGeneration == generation) {
            // Fills the gap with the last entry and leaves i alone so that entry is checked too.
            // With A, B and C all waiting for one target, they are woken as A, C, B.
            T().taskWaiters[i] = T().taskWaiters.back();
            T().taskWaiters.pop_back();
            TaskWaker{w.waiterIndex, w.waiterGeneration, w.waiterToken}.Wake();
        } else {
            ++i;
        }
    }
}
}  // namespace

void WaitMs::await_suspend(std::coroutine_handle<> h) {
    // Widened before multiplying, as 3000 ms is 3,000,000,000 ns, too much for a 32-bit int. A
    // zero or negative wait is still held to a later frame by the askedFrame test in ResumeDue.
    AddWait(WaitKind::GameTime, Time::TimeNs() + static_cast<int64_t>(ms) * 1'000'000, h);
}

void WaitUnscaledMs::await_suspend(std::coroutine_handle<> h) {
    AddWait(WaitKind::UnscaledTime, Time::UnscaledTimeNs() + static_cast<int64_t>(ms) * 1'000'000,
            h);
}

void WaitFrames::await_suspend(std::coroutine_handle<> h) {
    // At frame 10, a wait of 3 is due at frame 13. Zero and negative counts become 1, since this
    // kind has no askedFrame test to keep it out of the current frame.
    AddWait(WaitKind::Frames, Time::frameCount() + (frames < 1 ? 1 : frames), h);
}

void WaitFor::await_suspend(std::coroutine_handle<> h) {
    uint32_t token = ParkCurrent(h);
    T().taskWaiters.push_back(
        {T().current, T().slots[T().current].generation, token, other.index, other.generation});
}

void TaskWaker::Wake() const {
    Slot* s = SlotOf(index, generation);
    if (!s || s->token != token) return;
    // Only queues the task; ResumeDue runs it. A second call before then adds a duplicate entry,
    // which is dropped because the first resume clears the token.
    T().waits.push_back({0, Time::frameCount(), index, token, WaitKind::Ready});
    T().readyAdded = true;
}

bool TaskHandle::IsRunning() const {
    return SlotOf(index, generation) != nullptr;
}

void TaskHandle::Kill() {
    Slot* s = SlotOf(index, generation);
    if (!s) return;
    if (s->running) {
        // It is on the stack right now; it ends when it next waits.
        s->killRequested = true;
        return;
    }
    FreeSlot(index);
}

void TaskHandle::RequestStop() {
    if (Slot* s = SlotOf(index, generation)) s->stopRequested = true;
}

TaskHandle Tasks::Start(Component& owner, Task task) {
    return StartImpl(&owner, std::move(task));
}

TaskHandle Tasks::StartFree(Task task) {
    return StartImpl(nullptr, std::move(task));
}

bool Tasks::IsStopRequested() {
    // UINT32_MAX means no task is running, so the answer outside a task is false.
    return T().current != UINT32_MAX && T().slots[T().current].stopRequested;
}

TaskWaker Tasks::SuspendCurrent(std::coroutine_handle<> h) {
    uint32_t token = ParkCurrent(h);
    return {T().current, T().slots[T().current].generation, token};
}

// --- the task step ---
void Tasks::ResumeDue() {
    TaskState& t = T();
    // Read once, so every pass of this step judges waits by the same frame and times.
    const int64_t frame = Time::frameCount();
    const int64_t now = Time::TimeNs();
    const int64_t unscaledNow = Time::UnscaledTimeNs();
    do {
        t.readyAdded = false;
        t.due.clear();
        size_t keep = 0;
        const size_t n = t.waits.size();
        // These raw pointers hold only for the scan below, which runs no task code. Survivors are
        // packed to the front in order; keep never passes i, so no unread entry is overwritten.
        WaitEntry* waits = t.waits.data();
        const Slot* slots = t.slots.data();
        for (size_t i = 0; i < n; ++i) {
            const WaitEntry& e = waits[i];
            const Slot& s = slots[e.index];
            if (!s.alive || s.token != e.token) continue;  // ended, killed or woken another way
            bool due;
            switch (e.kind) {
                case WaitKind::Frames:
                    due = frame >= e.until;
                    break;
                case WaitKind::GameTime:
                    due = frame > e.askedFrame && now >= e.until;
                    break;
                case WaitKind::UnscaledTime:
                    due = frame > e.askedFrame && unscaledNow >= e.until;
                    break;
                default:
                    due = true;
                    break;
            }
            if (due)
                t.due.push_back({e.index, e.token});
            else
                waits[keep++] = e;
        }
        // Done before resuming anything, because resumed tasks append their new waits to this
        // list.
        t.waits.resize(keep);
        // Resume in the order the waits were asked for.
        for (const DueEntry& d : t.due) {
            Slot& s = t.slots[d.index];
            if (!s.alive || s.token != d.token) continue;  // killed by a task resumed before it
            s.token = 0;                                   // this suspension is over
            Run(d.index);
        }
    } while (t.readyAdded);
}

void Tasks::KillAll() {
    for (uint32_t i = 0; i < T().slots.size(); ++i)
        if (T().slots[i].alive) TaskHandle{i, T().slots[i].generation}.Kill();
    // Cleared after the kills, since each kill can queue a wake for a task that was waiting on it.
    T().waits.clear();
    T().taskWaiters.clear();
}

int Tasks::RunningCount() {
    // Counts tasks from start until their slot is freed, so parked tasks are included.
    return T().running;
}
