#pragma once
// The event type channels are made of.
//
// An Event holds one list of subscribers, each a (target, operation) pair. Two pairs are
// equal when they name the same target and the same operation, so an Unsubscribe built
// afresh by the caller removes what the matching Subscribe added.
//
// Delivery rules:
//   - a raise calls the subscribers synchronously, in subscription order, with the payload;
//   - the list is copied on write: a raise runs over the list as it was when the raise
//     began, so subscribing or unsubscribing during a raise affects only later raises;
//   - a raise from inside a handler runs to its end before the outer raise goes on;
//   - a pair subscribed twice is called twice; Unsubscribe removes its last occurrence;
//   - a handler that throws stops the raise, and the failure reaches the raiser.
// Only the channel that owns an event (the Owner type) can raise it: subscribers see just
// Subscribe and Unsubscribe.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// Told of every raise before its subscribers run (the trace's event lines).
// payloadJson is empty for events without payload.
using EventRaiseObserver = void (*)(const char* channel, const char* event,
                                    const std::string& payloadJson);

namespace events_detail {
inline EventRaiseObserver g_observer = nullptr;
}  // namespace events_detail

class Events {
public:
    static void SetRaiseObserver(EventRaiseObserver observer) {
        events_detail::g_observer = observer;
    }
    static EventRaiseObserver RaiseObserver() { return events_detail::g_observer; }
};

// How a payload is written in the trace; the game adds overloads for its own record types
// next to their declarations.
inline std::string TracePayloadJson(int value) {
    return std::to_string(value);
}

template <class Owner, class... Args>
class Event {
    static_assert(sizeof...(Args) <= 1, "an event carries no payload or exactly one");

public:
    Event(const char* channel, const char* name) : _channel(channel), _name(name) {}
    ~Event() { Release(_list); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Subscribes target's member operation: event.Subscribe<&T::Handler>(this).
    template <auto Method, class T>
    void Subscribe(T* target) {
        Add({target, &MemberThunk<T, Method>, nullptr});
    }
    template <auto Method, class T>
    void Unsubscribe(T* target) {
        Remove({target, &MemberThunk<T, Method>, nullptr});
    }
    // Subscribes a plain function called with the target: for tests and tools.
    template <class T>
    void Subscribe(T* target, void (*fn)(T*, Args...)) {
        Add({target, &FunctionThunk<T>, reinterpret_cast<void*>(fn)});
    }
    template <class T>
    void Unsubscribe(T* target, void (*fn)(T*, Args...)) {
        Remove({target, &FunctionThunk<T>, reinterpret_cast<void*>(fn)});
    }

    int SubscriberCount() const { return _list ? static_cast<int>(_list->items.size()) : 0; }
    const char* Name() const { return _name; }
    const char* Channel() const { return _channel; }

private:
    friend Owner;
    using Thunk = void (*)(void* target, void* fn, Args... args);
    struct Subscriber {
        void* target;
        Thunk thunk;
        void* fn;
        bool operator==(const Subscriber&) const = default;
    };
    struct List {
        int refs = 1;
        std::vector<Subscriber> items;
    };

    template <class T, auto Method>
    static void MemberThunk(void* target, void*, Args... args) {
        (static_cast<T*>(target)->*Method)(args...);
    }
    template <class T>
    static void FunctionThunk(void* target, void* fn, Args... args) {
        reinterpret_cast<void (*)(T*, Args...)>(fn)(static_cast<T*>(target), args...);
    }

    static void Release(List* l) {
        if (l && --l->refs == 0) delete l;
    }

    void Add(const Subscriber& s) {
        auto* next = new List;
        if (_list) next->items = _list->items;
        next->items.push_back(s);
        Release(_list);
        _list = next;
    }

    void Remove(const Subscriber& s) {
        if (!_list) return;
        auto& items = _list->items;
        for (size_t i = items.size(); i-- > 0;) {
            if (items[i] == s) {
                List* next = nullptr;
                if (items.size() > 1) {
                    next = new List;
                    next->items.reserve(items.size() - 1);
                    for (size_t j = 0; j < items.size(); ++j)
                        if (j != i) next->items.push_back(items[j]);
                }
                Release(_list);
                _list = next;
                return;
            }
        }
    }

    // Keeps the list a raise took alive until that raise ends, even if a handler throws.
    struct Hold {
        List* list;
        ~Hold() { Release(list); }
    };

    void Raise(Args... args) {
        if (auto observer = events_detail::g_observer) {
            if constexpr (sizeof...(Args) == 0)
                observer(_channel, _name, std::string());
            else
                observer(_channel, _name, TracePayloadJson(args...));
        }
        List* list = _list;
        if (!list) return;
        ++list->refs;
        Hold hold{list};
        const Subscriber* items = list->items.data();
        const size_t n = list->items.size();
        for (size_t i = 0; i < n; ++i) items[i].thunk(items[i].target, items[i].fn, args...);
    }

    const char* _channel;
    const char* _name;
    List* _list = nullptr;
};
