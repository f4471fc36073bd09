#pragma once
// The engine's state has one owner: the running Engine.
//
// Every engine module keeps what a run needs in one struct of its own (World's objects and
// scenes in WorldState, the tween records in TweenState, the clocks in TimeState ...). The
// Engine holds one of each for as long as it lives (Platform/App/Engine.cpp), so starting a
// run is making that state and ending it is dropping it: nothing is reset by hand, and a
// module cannot leak state from one run into the next. A module's static facade (World::,
// Tweens::, Time:: ...) reaches its state of the running engine through RunState<T>::Get().
//
// There is no state without an Engine: a facade called when none is running is a mistake
// and stops at an assert saying so (make an Engine first; tests make one per case). Code
// that may run after the engine has gone (a trace closing late, an SDK object kept alone in
// a benchmark) asks with Find() and does without.
//
// Main thread only, with one exception: a module whose state other threads reach (the
// main-thread queue) gets it only from threads that start after the engine is made and are
// joined before it goes (the SDK threads belong to the run's services).

#include <cassert>
#include <utility>

template <class State>
class RunState {
public:
    // The running engine's state of this module.
    static State& Get() {
        assert(s_current && "no Engine is running: engine state exists only while an Engine lives");
        return *s_current;
    }
    // The same, or nullptr when no engine is running.
    static State* Find() { return s_current; }

private:
    template <class>
    friend class RunPart;
    static inline State* s_current = nullptr;
};

// Holds one module's state and makes it the current one for its lifetime. The Engine's
// members; a second one of the same kind while the first lives is a mistake.
template <class State>
class RunPart {
public:
    template <class... Args>
    explicit RunPart(Args&&... args) : _state(std::forward<Args>(args)...) {
        assert(!RunState<State>::s_current && "only one Engine may run at a time");
        RunState<State>::s_current = &_state;
    }
    ~RunPart() { RunState<State>::s_current = nullptr; }
    RunPart(const RunPart&) = delete;
    RunPart& operator=(const RunPart&) = delete;

    State& operator*() { return _state; }
    State* operator->() { return &_state; }

private:
    State _state;
};
