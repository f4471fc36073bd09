#pragma once
// A handle to a tween or a sequence: an index and a generation, 8 bytes, copied freely.
//
// A handle stays valid while its tween lives and goes stale when the tween completes or is
// killed; every call on a stale (or default-made) handle does nothing and IsActive() reads
// false, so keeping an old handle around is harmless. Settings return the handle so they
// chain:  Tweens::Scale(t, {1, 1, 1}, 0.25f).SetEase(Ease::Linear).OnComplete([this] { ... });
// See Platform/Tween/Tweens.h for when tweens advance and in which order callbacks fire.

#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "Platform/Tasks/Task.h"
#include "Platform/Tween/Ease.h"
#include "Platform/Tween/TweenStore.h"

// How a tween with several loops plays each loop after the first.
enum class LoopType : uint8_t {
    Restart,  // from the start again
    Yoyo,     // backwards, then forwards again, and so on
};

// How a rotation tween gets from its start angles to its end angles.
enum class RotateMode : uint8_t {
    Shortest,   // each Euler angle the short way round (never more than half a turn)
    Beyond360,  // each Euler angle straight to its end value: 0 to 360 is a full turn
};

class Tween;
class Sequence;

namespace tween_detail {
void SetEase(uint32_t id, uint32_t generation, EaseFunction ease);
void SetDelay(uint32_t id, uint32_t generation, float seconds);
void SetLoops(uint32_t id, uint32_t generation, int loops, LoopType type);
void SetUnscaled(uint32_t id, uint32_t generation, bool unscaled);
void Kill(uint32_t id, uint32_t generation, bool complete);

// Resumes the awaiting task when the tween completes or is killed (at once if it is not
// active). The task resumes at the next task step, in the frame after the tween ended.
struct TweenAwaiter {
    uint32_t id, generation;
    bool await_ready() const noexcept { return !IsActive(id, generation); }
    void await_suspend(std::coroutine_handle<> h) {
        AddWaiter(id, generation, Tasks::SuspendCurrent(h));
    }
    void await_resume() const noexcept {}
};

// What tweens and sequences share; Self is the handle type the settings return.
template <class Self>
class TweenHandle {
public:
    // Endless looping, for SetLoops.
    static constexpr int Endless = -1;

    // Alive: made and not yet completed or killed (a tween inside a sequence lives as long
    // as its sequence). A tween is still active while its completion callback runs.
    bool IsActive() const { return tween_detail::IsActive(index, generation); }

    // Ends it now. Without completing: it stays where it is and no callback runs. With
    // completing: it jumps to its end as if all its remaining time passed in one step (every
    // callback it passes fires, then its completion); an endless loop ends with its current
    // loop. A tween inside a sequence is killed with its sequence only. Harmless when stale.
    void Kill(bool complete = false) const { tween_detail::Kill(index, generation, complete); }

    // Waits before the first advance's time counts; set it before the tween starts.
    Self SetDelay(float seconds) const {
        tween_detail::SetDelay(index, generation, seconds);
        return self();
    }
    // How many times it plays in all (Endless: without end), and how each loop plays.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        tween_detail::SetLoops(index, generation, loops, type);
        return self();
    }
    // Runs on unscaled time (blind to Time::SetTimeScale) instead of game time. A tween
    // inside a sequence follows its sequence's clock.
    Self SetUnscaled(bool unscaled = true) const {
        tween_detail::SetUnscaled(index, generation, unscaled);
        return self();
    }
    // Runs once when it completes, after the final value is applied. Replaces an earlier one.
    template <class F>
    Self OnComplete(F&& callback) const {
        if (IsActive())
            tween_detail::SetOnComplete(index, generation,
                                        tween_detail::MakeCallback(std::forward<F>(callback)));
        return self();
    }
    // Runs after every advance, once the new value is applied. Replaces an earlier one.
    template <class F>
    Self OnUpdate(F&& callback) const {
        if (IsActive())
            tween_detail::SetOnUpdate(index, generation,
                                      tween_detail::MakeCallback(std::forward<F>(callback)));
        return self();
    }

    // co_await inside a Task: resumes when it completes or is killed.
    TweenAwaiter operator co_await() const { return {index, generation}; }

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.index == b.index && a.generation == b.generation;
    }

    uint32_t index = 0;
    uint32_t generation = 0;  // 0: the empty handle

private:
    Self self() const {
        Self s;
        s.index = index;
        s.generation = generation;
        return s;
    }
};
}  // namespace tween_detail

// A handle to one tween (of a value, a transform, a group's opacity...) or a delayed call.
class Tween : public tween_detail::TweenHandle<Tween> {
public:
    // The curve it follows; Ease::OutQuad unless set. A null curve means the default.
    Tween SetEase(EaseFunction ease) const {
        tween_detail::SetEase(index, generation, ease);
        return *this;
    }
};
