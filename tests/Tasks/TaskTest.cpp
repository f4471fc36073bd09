/*
 * Checks when tasks start, resume, end and fail by letting small coroutines write frame-stamped
 * notes into a Journal and comparing the text. Each test steps a new Engine by hand, and its frame
 * count starts again at 0, so a wait begun after one RunFrame is counted from frame 1. The journal
 * is declared before the engine because the coroutines keep a reference to it while they are
 * suspended. Counted shows whether the locals of a killed task were really destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Platform/App/Engine.h"
#include "Platform/Tasks/Task.h"
#include "tests/Support/Recorder.h"

namespace {

std::string At() {
    return "@" + std::to_string(Time::frameCount());
}

Task Delay(Journal& j, int ms) {
    j.Add("asked" + At());
    co_await WaitMs(ms);
    j.Add("resumed" + At());
}

Task Frames(Journal& j, int n) {
    co_await WaitFrames(n);
    j.Add("frames" + At());
}

// Counts its live instances: a killed task must destroy its locals.
struct Counted {
    // Shared by the tests here, so a task left alive with a Counted inside would upset the counts
    // a later test expects.
    static inline int live = 0;
    Counted() { ++live; }
    ~Counted() { --live; }
};

// The loop has no exit: the task ends only when its coroutine is destroyed, which also runs the
// destructor of held.
Task Forever(Journal& j) {
    Counted held;
    for (;;) {
        co_await WaitMs(1000);
        j.Add("tick" + At());
    }
}

class Owner : public Component {};

}  // namespace

TEST(Tasks, DelayEndsInTheFirstFrameAtOrAfterItsTime) {
    // ms -> frame of resumption when asked in frame 1 (t = 16.67 ms) at 60 frames a second.
    struct Case {
        int ms;
        int frame;
    } cases[] = {{0, 2},  {1, 2},    {16, 2},    {17, 3},    {25, 3},
                 {50, 4}, {150, 10}, {1000, 61}, {2000, 121}};
    // Frame n stands at n * 16.67 ms. A 16 ms wait is due at 32.67, before frame 2 at 33.33; a 17
    // ms wait is due at 33.67 and so has to wait for frame 3 at 50.
    for (auto c : cases) {
        Journal j;
        Engine engine;
        engine.RunFrame();
        Tasks::StartFree(Delay(j, c.ms));
        engine.RunFrames(200);
        // The first line is the "asked" note. The assert leaves the test before lines[1] is read
        // if the task never resumed.
        ASSERT_EQ(j.lines.size(), 2u);
        EXPECT_EQ(j.lines[1], "resumed@" + std::to_string(c.frame)) << c.ms << " ms";
    }
}

TEST(Tasks, RunsToItsFirstWaitWhenStarted) {
    Journal j;
    Engine engine;
    engine.RunFrame();
    TaskHandle h = Tasks::StartFree(Delay(j, 100));
    EXPECT_EQ(j.Joined(), "asked@1");  // control came back at the first wait
    EXPECT_TRUE(h.IsRunning());
}

TEST(Tasks, FrameWaitsResumeInTheTaskStepOfALaterFrame) {
    Journal j;
    Engine engine;
    const StepHook hook = engine.AddStepHook(FrameStep::Tweens, [&] { j.Add("tweens" + At()); });
    engine.RunFrame();
    // Drops the hook's note from frame 1, written before either task existed.
    j.lines.clear();
    Tasks::StartFree(Frames(j, 1));
    Tasks::StartFree(Frames(j, 2));
    engine.RunFrames(2);
    // Within a frame the task step comes before the tween step, so a resumed task writes ahead of
    // the hook.
    EXPECT_EQ(j.Joined(), "frames@2 tweens@2 frames@3 tweens@3");
}

TEST(Tasks, PerSecondRoutineTicksEverySecondAndStopsThroughItsHandle) {
    Journal j;
    Engine engine;
    engine.RunFrame();
    TaskHandle h = Tasks::StartFree(Forever(j));
    EXPECT_EQ(Counted::live, 1);
    // 3.5 s is frame 210: after the third tick at 181, before a fourth at 241.
    engine.RunUntil(3.5);
    EXPECT_EQ(j.Joined(), "tick@61 tick@121 tick@181");
    h.Kill();
    EXPECT_FALSE(h.IsRunning());
    // Kill destroys the suspended coroutine at once; no further frame is needed for its locals to
    // go.
    EXPECT_EQ(Counted::live, 0);
    engine.RunUntil(6);
    EXPECT_EQ(j.lines.size(), 3u);
    h.Kill();  // a stale handle is harmless
    TaskHandle{}.Kill();
}

TEST(Tasks, OwnedTasksStopWithTheirComponentFreeFlowsDoNot) {
    Journal j;
    Engine engine;
    auto* obj = GameObject::Create("owner");
    auto* owner = obj->AddComponent<Owner>();
    TaskHandle owned = Tasks::Start(*owner, Forever(j));
    TaskHandle free = Tasks::StartFree(Forever(j));
    EXPECT_EQ(Counted::live, 2);
    World::Destroy(obj);
    engine.RunFrame();
    EXPECT_FALSE(owned.IsRunning());
    EXPECT_TRUE(free.IsRunning());
    EXPECT_EQ(Counted::live, 1);
    free.Kill();
    EXPECT_EQ(Counted::live, 0);
}

namespace {
Task KillsItsOwner(Journal& j, GameObject* obj) {
    co_await WaitFrames(1);
    World::DestroyImmediate(obj);  // kills this very task: it must end at its next wait
    j.Add("after-destroy");
    co_await WaitFrames(1);
    j.Add("never");
}
}  // namespace

TEST(Tasks, ATaskThatDestroysItsOwnerEndsAtItsNextWait) {
    Journal j;
    Engine engine;
    auto* obj = GameObject::Create("owner");
    // Started in frame 0, the task destroys its owner in frame 1. The two frames after that would
    // let "never" appear if the second wait resumed.
    TaskHandle h = Tasks::Start(*obj->AddComponent<Owner>(), KillsItsOwner(j, obj));
    engine.RunFrames(3);
    EXPECT_EQ(j.Joined(), "after-destroy");
    EXPECT_FALSE(h.IsRunning());
}

namespace {
Task Child(Journal& j) {
    Counted c;
    co_await WaitFrames(2);
    j.Add("child-done" + At());
}
Task Parent(Journal& j) {
    co_await Child(j);
    j.Add("parent-resumed" + At());
}
Task Watcher(Journal& j, TaskHandle other) {
    co_await WaitFor(other);
    j.Add("watcher" + At());
}
}  // namespace

TEST(Tasks, AwaitingAChildAndWaitingForAnotherTask) {
    Journal j;
    Engine engine;
    engine.RunFrame();
    TaskHandle parent = Tasks::StartFree(Parent(j));
    Tasks::StartFree(Watcher(j, parent));
    engine.RunFrames(3);
    // The child's end resumes the parent, and the parent's end wakes the watcher, all within the
    // task step of frame 3.
    EXPECT_EQ(j.Joined(), "child-done@3 parent-resumed@3 watcher@3");

    // Killing the parent kills the child it awaits, and wakes those waiting for it.
    j.lines.clear();
    TaskHandle p2 = Tasks::StartFree(Parent(j));
    Tasks::StartFree(Watcher(j, p2));
    EXPECT_EQ(Counted::live, 1);
    p2.Kill();
    EXPECT_EQ(Counted::live, 0);
    engine.RunFrame();
    EXPECT_EQ(j.Joined(), "watcher@5");
    // Waiting for a task that already ended does not wait at all.
    j.lines.clear();
    Tasks::StartFree(Watcher(j, p2));
    EXPECT_EQ(j.Joined(), "watcher@5");
}

namespace {
// The request is polled after each one-frame wait, so a stop asked for between frames 3 and 4 is
// seen in frame 4 and the last note still gets written.
Task Cooperative(Journal& j) {
    while (!Tasks::IsStopRequested()) co_await WaitFrames(1);
    j.Add("stopped-cleanly" + At());
}
}  // namespace

TEST(Tasks, RequestStopIsReadByTheTaskKillIsNot) {
    Journal j;
    Engine engine;
    TaskHandle h = Tasks::StartFree(Cooperative(j));
    engine.RunFrames(3);
    h.RequestStop();
    EXPECT_TRUE(h.IsRunning());
    engine.RunFrame();
    EXPECT_EQ(j.Joined(), "stopped-cleanly@4");
    EXPECT_FALSE(h.IsRunning());
}

namespace {
Task Throws() {
    co_await WaitFrames(1);
    throw std::runtime_error("boom");
}
Task AwaitsThrower(Journal& j) {
    try {
        // The exception that ends the child comes out of this co_await, so an ordinary catch
        // handles it.
        co_await Throws();
    } catch (const std::runtime_error& e) {
        j.Add(std::string("caught ") + e.what());
    }
}
}  // namespace

TEST(Tasks, AFailureReachesTheAwaiterOrTheFrameStep) {
    Journal j;
    Engine engine;
    Tasks::StartFree(AwaitsThrower(j));
    engine.RunFrame();
    EXPECT_EQ(j.Joined(), "caught boom");
    Tasks::StartFree(Throws());
    // Nobody awaits this one, so the exception leaves through RunFrame. The failed task must still
    // be taken off the running count.
    EXPECT_THROW(engine.RunFrame(), std::runtime_error);
    EXPECT_EQ(Tasks::RunningCount(), 0);
}

TEST(Tasks, UnscaledWaitsIgnoreTheTimeScale) {
    Journal j;
    Engine engine;
    Time::SetTimeScale(0.5f);
    bool scaledDone = false, unscaledDone = false;
    // The captures live in the closure, not in the coroutine, so the closure has to be a named
    // local that outlives the task's waits.
    auto scaled = [&]() -> Task {
        co_await WaitMs(100);
        scaledDone = true;
    };
    auto unscaled = [&]() -> Task {
        co_await WaitUnscaledMs(100);
        unscaledDone = true;
    };
    Tasks::StartFree(scaled());
    Tasks::StartFree(unscaled());
    engine.RunFrames(7);  // 116 ms unscaled, 58 ms scaled
    EXPECT_TRUE(unscaledDone);
    EXPECT_FALSE(scaledDone);
    // 13 frames in all: 216 ms unscaled and 108 ms scaled, which is past the 100 ms.
    engine.RunFrames(6);
    EXPECT_TRUE(scaledDone);
}
