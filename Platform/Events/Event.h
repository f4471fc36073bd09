#pragma once
// The event type channels are made of: a Signal (Signal.h) with a channel and a name, raised
// only by the channel that owns it (the Owner type). Subscribers see Subscribe, which hands
// back the Subscription that keeps them subscribed:
//
//     _heard.push_back(channel->OnStarted.Subscribe<&Timer::OnStarted>(this));
//
// A raise tells the raise observer first (the trace's event lines), then delivers by the
// Signal's rules: in subscription order, over the list as it was when the raise began, an
// inner raise run to its end first, a handler that throws stopping the raise.

#include <string>

#include "Platform/Core/RunState.h"
#include "Platform/Events/Signal.h"

// Told of every raise before its subscribers run (the trace's event lines).
// payloadJson is empty for events without payload.
using EventRaiseObserver = void (*)(const char* channel, const char* event,
                                    const std::string& payloadJson);

// The raise observer of one run (the Engine holds it; see RunState.h): a new engine has none.
struct EventsState {
    EventRaiseObserver observer = nullptr;
};

class Events {
public:
    // Sets the running engine's observer (nullptr for none); it goes with the run.
    static void SetRaiseObserver(EventRaiseObserver observer) {
        RunState<EventsState>::Get().observer = observer;
    }
    // The running engine's observer; none when no engine runs.
    static EventRaiseObserver RaiseObserver() {
        const EventsState* state = RunState<EventsState>::Find();
        return state ? state->observer : nullptr;
    }
};

// How a payload is written in the trace; the game adds overloads for its own record types
// next to their declarations.
inline std::string TracePayloadJson(int value) {
    return std::to_string(value);
}
inline std::string TracePayloadJson(bool value) {
    return value ? "true" : "false";
}

template <class Owner, class... Args>
class Event : public Signal<Args...> {
    static_assert(sizeof...(Args) <= 1, "an event carries no payload or exactly one");

public:
    Event(const char* channel, const char* name) : _channel(channel), _name(name) {}

    const char* Name() const { return _name; }
    const char* Channel() const { return _channel; }

private:
    friend Owner;

    void Raise(Args... args) {
        if (auto observer = Events::RaiseObserver()) {
            if constexpr (sizeof...(Args) == 0)
                observer(_channel, _name, std::string());
            else
                observer(_channel, _name, TracePayloadJson(args...));
        }
        this->Deliver(args...);
    }

    const char* _channel;
    const char* _name;
};
