#pragma once
// Inside the tween library: the callback pool and the calls the handle templates make.
// Game code includes Platform/Tween/Tweens.h instead.
//
// Callbacks live in a pool of fixed-size boxes that never move, so a callback may create
// tweens (growing the tween lists) while it runs. A callable of up to 40 bytes is built in
// its box; a bigger one is put on the heap once, when the tween is set up. A value tween's
// per-frame function skips the pool when it is a small trivially copyable callable (a plain
// function pointer, a lambda capturing one pointer): it is then copied into the record.

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

struct TaskWaker;

namespace tween_detail {

inline constexpr uint32_t kNone = UINT32_MAX;

using AnyFunction = void (*)();

struct CallbackBox {
    AnyFunction invoke = nullptr;               // the real signature is restored before the call
    void (*destroy)(void* callable) = nullptr;  // null when nothing needs destroying
    void* heap = nullptr;                       // the callable, when it did not fit in bytes
    alignas(16) unsigned char bytes[40];
    void* Callable() { return heap ? heap : static_cast<void*>(bytes); }
};

uint32_t AllocateBox();
CallbackBox& BoxAt(uint32_t index);

template <class Fn, class F>
void Emplace(CallbackBox& box, F&& f) {
    if constexpr (sizeof(Fn) <= sizeof(box.bytes) && alignof(Fn) <= 16) {
        ::new (static_cast<void*>(box.bytes)) Fn(std::forward<F>(f));
        if constexpr (!std::is_trivially_destructible_v<Fn>)
            box.destroy = [](void* p) { static_cast<Fn*>(p)->~Fn(); };
    } else {
        box.heap = new Fn(std::forward<F>(f));
        box.destroy = [](void* p) { delete static_cast<Fn*>(p); };
    }
}

// Boxes a callback that takes nothing; returns its box.
template <class F>
uint32_t MakeCallback(F&& f) {
    using Fn = std::decay_t<F>;
    static_assert(std::is_invocable_v<Fn&>,
                  "a tween callback takes no arguments: write [captures]() { ... }");
    uint32_t index = AllocateBox();
    CallbackBox& box = BoxAt(index);
    Emplace<Fn>(box, std::forward<F>(f));
    void (*call)(void*) = [](void* p) { (*static_cast<Fn*>(p))(); };
    box.invoke = reinterpret_cast<AnyFunction>(call);
    return index;
}

// The function a value tween hands each value to.
using ValueSink = void (*)(void* context, float value);
struct ValueCallback {
    ValueSink sink = nullptr;
    void* context = nullptr;
    uint32_t box = kNone;  // the pool box holding the callable, if it needed one
};

template <class F>
ValueCallback MakeValueCallback(F&& f) {
    using Fn = std::decay_t<F>;
    static_assert(
        std::is_invocable_v<Fn&, float>,
        "a value tween's callback takes the value: write [captures](float value) { ... }");
    if constexpr (std::is_trivially_copyable_v<Fn> && sizeof(Fn) <= sizeof(void*) &&
                  alignof(Fn) <= alignof(void*) && std::is_invocable_v<const Fn&, float>) {
        ValueCallback c;
        std::memcpy(static_cast<void*>(&c.context), static_cast<const void*>(std::addressof(f)),
                    sizeof(Fn));
        c.sink = [](void* context, float value) {
            alignas(Fn) unsigned char bytes[sizeof(Fn)];
            std::memcpy(bytes, &context, sizeof(Fn));
            (*std::launder(reinterpret_cast<const Fn*>(bytes)))(value);
        };
        return c;
    } else {
        uint32_t index = AllocateBox();
        CallbackBox& box = BoxAt(index);
        Emplace<Fn>(box, std::forward<F>(f));
        return {[](void* p, float value) { (*static_cast<Fn*>(p))(value); }, box.Callable(), index};
    }
}

// Handle operations (a stale handle makes each of them do nothing).
bool IsActive(uint32_t id, uint32_t generation);
void SetOnComplete(uint32_t id, uint32_t generation, uint32_t box);
void SetOnUpdate(uint32_t id, uint32_t generation, uint32_t box);
void AddWaiter(uint32_t id, uint32_t generation, TaskWaker waker);

}  // namespace tween_detail
