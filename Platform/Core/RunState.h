#pragma once
// The engine's state has one owner: the running Engine.
//
// Every engine module keeps what a run needs in one struct of its own (World's objects and
// scenes in WorldState, the tween records in TweenState, the clocks in TimeState ...). The
// Engine makes one of each when it is made and drops them when it goes (its RunPart members,
// Platform/App/Engine.cpp), so starting a run is making that state and ending it is dropping
// it: nothing is reset by hand, and a module cannot leak state from one run into the next. A
// module's static facade (World::, Tweens::, Time:: ...) reaches the running engine's state
// through RunState<T>::Get(). Each module's state is made in one fixed place, so reaching it
// costs what a global did; only the Engine puts anything there.
//
// There is no state without an Engine: a facade called when none is running is a mistake
// and stops at an assert saying so (make an Engine first; tests make one per case). Code
// that may run when no engine is (a trace closing after its run, a simulated SDK used on its
// own) asks with Find() and does without.
//
// Main thread only, with one exception: a module whose state other threads reach (the
// main-thread queue) gets it only from threads that start after the engine is made and are
// joined before it goes (the SDK threads belong to the run's services).

#include <cassert>
#include <new>
#include <utility>

template <class State>
class RunState {
public:
    // The running engine's state of this module.
    static State& Get() {
        assert(s_live && "no Engine is running: engine state exists only while an Engine lives");
        return *Object();
    }
    // The same, or nullptr when no engine is running.
    static State* Find() { return s_live ? Object() : nullptr; }

private:
    template <class>
    friend class RunPart;
    static State* Object() { return &s_storage.state; }
    // Where the running engine's state of this module lives. A fixed place, as sokol keeps
    // its state, so that reaching it costs no more than a global did (the tween step reaches
    // it for every record); what is in it, and for how long, is the Engine's. A union, so
    // that nothing is made or destroyed here: RunPart does both.
    union Storage {
        constexpr Storage() {}
        ~Storage() {}
        State state;
    };
    static inline Storage s_storage;
    static inline bool s_live = false;
};

// Makes one module's state for the run and drops it with the run: the Engine's members. A
// second one of the same kind while the first lives is a mistake.
template <class State>
class RunPart {
public:
    template <class... Args>
    explicit RunPart(Args&&... args) {
        assert(!RunState<State>::s_live && "only one Engine may run at a time");
        ::new (static_cast<void*>(RunState<State>::Object())) State(std::forward<Args>(args)...);
        RunState<State>::s_live = true;
    }
    // Marked gone first: a facade called from the state's own destructor is a mistake.
    ~RunPart() {
        RunState<State>::s_live = false;
        RunState<State>::Object()->~State();
    }
    RunPart(const RunPart&) = delete;
    RunPart& operator=(const RunPart&) = delete;

    State& operator*() { return *RunState<State>::Object(); }
    State* operator->() { return RunState<State>::Object(); }
};
