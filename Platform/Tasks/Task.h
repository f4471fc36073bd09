#pragma once
// C++20 coroutine tasks on the main thread.
//
// A Task is a coroutine that waits in game time, in frames, or for other tasks. It does not
// run until it is started:
//   Tasks::Start(owner, Routine())  runs it now, up to its first wait, and ties it to a
//                                   component: it is killed when the component is destroyed;
//   Tasks::StartFree(Flow())        the same for a free flow that outlives any component;
//   co_await Child()                inside a task, runs a child task to its end.
// When a task resumes: every wait ends at the task step of the frame (after the per-frame
// hooks, before tweens). WaitFrames(n) resumes n frames after the frame it was asked in;
// WaitMs(ms) resumes in the first frame whose game time is at least ms past the game time of
// the frame it was asked in, and never in that same frame. A task killed while it waits
// never resumes; its locals are destroyed at once. Tasks that wait for it resume.
//
// Stopping: handle.Kill() ends a task at once. handle.RequestStop() only raises a flag the
// task reads with Tasks::IsStopRequested(), so it can end itself at a point of its choosing.
//
// Coroutine frames come from a pool, so steady-state frames allocate nothing.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

class Component;

namespace tasks_detail {
void* AllocateFrame(std::size_t size);
void FreeFrame(void* p, std::size_t size);
}  // namespace tasks_detail

// A handle to a started task; stale handles are harmless.
class TaskHandle {
public:
    // Whether the task is still running (started, not ended, not killed).
    bool IsRunning() const;
    // Ends the task at once, without running any more of it. A task killing itself ends at
    // its next wait. Does nothing on an ended task or an empty handle.
    void Kill();
    // Raises the stop flag the task can read with Tasks::IsStopRequested().
    void RequestStop();
    bool operator==(const TaskHandle&) const = default;

    uint32_t index = 0;
    uint32_t generation = 0;
};

class [[nodiscard(
    "a Task does nothing until started: use Tasks::Start(owner, task), Tasks::StartFree(task), "
    "or co_await it inside another task")]] Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the task that awaits this one, if any

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // A failure inside a task travels to whoever awaits it, and from a started task
        // out of the frame step that resumed it.
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return tasks_detail::AllocateFrame(size); }
        static void operator delete(void* p, std::size_t size) { tasks_detail::FreeFrame(p, size); }
    };

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : _h(h) {}
    Task(Task && o) noexcept : _h(std::exchange(o._h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (_h) _h.destroy();
    }

    // Awaiting a task runs it as a child of the awaiting task; the parent resumes when the
    // child ends.
    struct Awaiter {
        std::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await()& {
        return {_h};
    }
    Awaiter operator co_await()&& {
        return {_h};
    }

    std::coroutine_handle<promise_type> Release() {
        return std::exchange(_h, {});
    }

private:
    std::coroutine_handle<promise_type> _h;
};

// Waits, to be awaited inside a task.
struct WaitMs {
    explicit WaitMs(int ms) : ms(ms) {}
    int ms;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

struct WaitUnscaledMs {
    explicit WaitUnscaledMs(int ms) : ms(ms) {}
    int ms;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

struct WaitFrames {
    explicit WaitFrames(int frames) : frames(frames) {}
    int frames;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

// Waits until another task has ended (at once if it already has).
struct WaitFor {
    explicit WaitFor(TaskHandle other) : other(other) {}
    TaskHandle other;
    bool await_ready() const noexcept { return !other.IsRunning(); }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

// Lets something outside the task system resume a waiting task later: a tween's completion,
// a service's answer. Take one with Tasks::SuspendCurrent inside await_suspend.
struct TaskWaker {
    uint32_t index = 0;
    uint32_t generation = 0;
    uint32_t token = 0;  // which suspension of the task this waker belongs to
    // Resumes the task at the next task step (this frame's if that step hasn't run yet).
    // Does nothing if the task has ended or was killed, or after the first call.
    void Wake() const;
    explicit operator bool() const { return generation != 0; }
};

class Tasks {
public:
    // Starts a task owned by a component: it runs now until its first wait, and is killed
    // when the component is destroyed.
    static TaskHandle Start(Component& owner, Task task);
    // Starts a free flow: it runs now until its first wait and ends only on its own or when
    // killed through its handle.
    static TaskHandle StartFree(Task task);

    // Inside a running task: whether RequestStop was called on it.
    static bool IsStopRequested();
    // Inside await_suspend of a custom awaiter: parks the running task and returns the waker
    // that resumes it.
    static TaskWaker SuspendCurrent(std::coroutine_handle<> h);

    // Frame loop only: resumes every task whose wait is over.
    static void ResumeDue();
    // Kills every task (end of a run).
    static void KillAll();
    // Number of tasks running now.
    static int RunningCount();
};
