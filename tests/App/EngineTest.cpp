/*
 * Checks what an Engine owns for the length of its life: the state behind the static facades, and
 * the hooks that run at the steps of a frame. The run tests dirty that state inside a block, let
 * the engine's destructor end the run, then look at a second engine or at what was written during
 * teardown. The hook tests add callbacks that write to a Journal and compare the joined entries,
 * so the order of calls is checked as well as their number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/Audio/AudioBackend.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Core/World.h"
#include "Platform/Events/Event.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/LayerMask.h"
#include "Platform/Services/Haptics.h"
#include "Platform/Services/RuntimePlatform.h"
#include "Platform/Services/Services.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/Tasks/Task.h"
#include "Platform/Tween/Tweens.h"
#include "tests/Support/Recorder.h"

namespace {

// Kept through SharedAssets; a fresh one counts 0, so any other number shows which run it belongs
// to.
struct Tally {
    int count = 0;
};

// Never finishes by itself, so it is still running when its engine is destroyed.
Task Forever() {
    for (;;) co_await WaitFrames(1);
}

// Counts its live instances, so a test can tell whether a task's locals are still there.
struct Alive {
    static inline int count = 0;
    Alive() { ++count; }
    ~Alive() { --count; }
};

// The local lives in the suspended coroutine's frame, so Alive::count drops only when that frame
// is destroyed.
Task HoldsAnAlive() {
    Alive held;
    for (;;) co_await WaitFrames(1);
}

// At its destruction, notes what of the run it can still reach.
class Witness : public Component {
public:
    // Must be set before the object is destroyed, since OnDestroy uses it unchecked, and the
    // journal must outlive the engine.
    Journal* journal = nullptr;
    void OnDestroy() override {
        PlayerPrefs::SetInt("seen", 1);  // the store is still there
        journal->Add("destroy: tasks' locals " + std::to_string(Alive::count) + ", tweens " +
                     std::to_string(Tweens::ActiveCount()) + ", tally " +
                     std::to_string(SharedAssets::Get<Tally>().count));
    }
};

}  // namespace

// Each piece of state changed in the block has a check after it; a new one needs both halves.
TEST(Run, ANewEngineStartsFromNothingWhateverTheLastRunLeft) {
    int firstDraw = 0;
    {
        Engine engine({.seed = 7});
        firstDraw = Random::Range(0, 1'000'000);
        // Asserted, because if the platform had not changed, finding Desktop later would prove
        // nothing.
        ASSERT_TRUE(RuntimePlatform::Set(PlatformKind::IOS));
        engine.RegisterScene(0, [] {});
        engine.Boot(0);
        engine.RunFrames(3);
        Time::SetTimeScale(0.5f);
        Screen::Set(640, 480, 96);
        Input::InjectPress({10, 10});  // still pending when the run ends
        LayerMask::NameToLayer("Board");
        Haptics::SetHapticsActive(false);
        PlayerPrefs::SetInt("Level", 9);
        SharedAssets::Get<Tally>().count = 5;
        Services::UseSimulated();
        AudioBackend::SetPlayListener([](const AudioClip&) {});
        Events::SetRaiseObserver([](const char*, const char*, const std::string&) {});
        GameObject* obj = GameObject::Create("left behind");
        Tweens::Move(obj->transform, {1, 2, 3}, 10.0f);
        Tasks::StartFree(Forever());
        Application::Quit();
    }
    Engine engine({.seed = 7});
    // Drawn before anything else in this run, as firstDraw was, because equal seeds give equal
    // numbers only at the same place in the sequence.
    EXPECT_EQ(Random::Range(0, 1'000'000), firstDraw);
    EXPECT_EQ(RuntimePlatform::Current(), PlatformKind::Desktop);
    EXPECT_EQ(World::ActiveSceneIndex(), -1);
    EXPECT_TRUE(World::AllObjects().empty());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(Tasks::RunningCount(), 0);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::dpi(), 440.0f);
    EXPECT_EQ(LayerMask::LayerToName(1), "");
    EXPECT_TRUE(Haptics::IsHapticsActive());
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    EXPECT_EQ(SharedAssets::Get<Tally>().count, 0);
    EXPECT_EQ(Services::SimulatedAds(), nullptr);
    EXPECT_EQ(AudioBackend::Listener(), nullptr);
    EXPECT_EQ(Events::RaiseObserver(), nullptr);
    EXPECT_FALSE(Application::IsQuitRequested());
    // The injected press was waiting for a frame, so one has to run before its absence means
    // anything.
    engine.RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));  // the old run's press went with it
    EXPECT_FALSE(engine.HasQuit());
}

TEST(Run, EndingARunKillsTasksThenTweensThenObjectsWithTheRestStillThere) {
    Journal j;
    {
        Engine engine;
        SharedAssets::Get<Tally>().count = 3;
        GameObject* obj = GameObject::Create("witness");
        obj->AddComponent<Witness>()->journal = &j;
        Tasks::StartFree(HoldsAnAlive());
        Tweens::Scale(obj->transform, {2, 2, 2}, 10.0f);
        engine.RunFrames(2);
        // Shows that the task has started and holds its local; otherwise the 0 noted at
        // destruction could mean it never ran.
        ASSERT_EQ(Alive::count, 1);
    }
    EXPECT_EQ(j.Joined(), "destroy: tasks' locals 0, tweens 0, tally 3");
    EXPECT_EQ(Alive::count, 0);
}

#ifndef NDEBUG
TEST(RunDeathTest, AFacadeWithNoEngineRunningStopsAndSaysWhy) {
    EXPECT_DEATH(Time::frameCount(), "no Engine is running");
    EXPECT_DEATH(World::AllObjects(), "no Engine is running");
}
#endif

TEST(StepHooks, RunUntilTheirHandleIsRemovedOrGoes) {
    Engine engine;
    Journal j;
    StepHook kept = engine.AddStepHook(FrameStep::Clock, [&] { j.Add("kept"); });
    {
        // The handle's destructor at the end of the block removes the hook, so only the first
        // frame logs "scoped".
        const StepHook scoped = engine.AddStepHook(FrameStep::Clock, [&] { j.Add("scoped"); });
        engine.RunFrame();
    }
    StepHook moved = std::move(kept);  // the hook goes with the handle it was moved to
    EXPECT_FALSE(kept.IsActive());
    engine.RunFrame();
    EXPECT_EQ(j.Joined(), "kept scoped kept");
    EXPECT_TRUE(moved.IsActive());
    moved.Remove();
    moved.Remove();  // twice: nothing
    kept.Remove();   // moved from: nothing
    EXPECT_FALSE(moved.IsActive());
    engine.RunFrame();
    EXPECT_EQ(j.Joined(), "kept scoped kept");
}

TEST(StepHooks, RemovedWhileHooksRunTheyDoNotRunAgainAndAddedOnesJoin) {
    Engine engine;
    Journal j;
    // Declared ahead of the hooks so that the lambdas can capture them by reference, and after the
    // engine so that they are destroyed before it.
    StepHook self, later, added;
    std::vector<StepHook> more;
    self = engine.AddStepHook(FrameStep::Draw, [&] {
        j.Add("self");
        self.Remove();  // its own function stays alive until the step ends
        later.Remove();
        added = engine.AddStepHook(FrameStep::Draw, [&] { j.Add("added"); });
        // Enough to grow the hook list under the running hook, which then goes on using
        // what it captured.
        for (int i = 0; i < 16; ++i) more.push_back(engine.AddStepHook(FrameStep::Quit, [] {}));
        j.Add("self done");
    });
    later = engine.AddStepHook(FrameStep::Draw, [&] { j.Add("later"); });
    // Marks where each frame ends in the journal.
    const StepHook other = engine.AddStepHook(FrameStep::EndOfFrame, [&] { j.Add("end"); });
    engine.RunFrame();
    engine.RunFrame();
    // Frame one gives "self", "self done", "added", "end": the new hook joins the step already
    // running, and "later" is removed before its turn. Frame two gives "added", "end".
    EXPECT_EQ(j.Joined(), "self self done added end added end");
}

TEST(StepHooks, AHandleThatOutlivesItsEngineRemovesNothingOfTheNext) {
    Journal j;
    StepHook stale;
    {
        Engine first;
        stale = first.AddStepHook(FrameStep::Clock, [&] { j.Add("first"); });
    }
    Engine second;
    // Like the stale one, this is the first hook the test adds to its engine and on the same step,
    // so a handle matched by position alone would remove it.
    const StepHook hook = second.AddStepHook(FrameStep::Clock, [&] { j.Add("second"); });
    EXPECT_FALSE(stale.IsActive());
    stale.Remove();
    second.RunFrame();
    EXPECT_EQ(j.Joined(), "second");
}
