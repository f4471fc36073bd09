/*
 * Steps tweens one frame at a time and checks their values, callback order, killing, loops,
 * rotation modes and what happens when a target dies. Most tests run one frame first and make
 * their tweens in frame 1, so a 0.25 s tween, 15 frames long, completes in frame 16. Within a
 * frame tasks run before tweens, so a task awaiting a tween that ends in the tween step resumes
 * one frame later. Callbacks write into locals captured by reference, which therefore have to live
 * as long as the tweens can still call them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "Platform/App/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/World.h"
#include "Platform/Tasks/Task.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UITweens.h"
#include "tests/Support/Recorder.h"

namespace {

std::string At() {
    return "@" + std::to_string(Time::frameCount());
}

// Angles compared on the circle: 359.9999 is 0.
bool SameAngle(float a, float b, float eps = 1e-2f) {
    // The remainder lies from 0 up to 360, and the two angles agree near either end: 359.9999
    // against 0 is 0.0001 short of a full circle.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d < eps || 360.0f - d < eps;
}

// Waits on its own copy of the handle and notes the frame in which the task, not the tween, went
// on.
Task AwaitTween(Tween t, Journal& j) {
    co_await t;
    j.Add("resumed" + At());
}

}  // namespace

TEST(Tween, CompletesInTheFrameItsDelayAndDurationHavePassed) {
    // Made between frames 1 and 2 (in frame 1): frames from then until the completion.
    struct Case {
        float seconds, delay;
        int frames;
    } cases[] = {{0.25f, 0, 15}, {0.3f, 0, 18}, {0.35f, 0, 21}, {0.75f, 0, 45},
                 {1.5f, 0, 90},  {0.05f, 0, 3}, {0.0f, 0, 1},   {0.25f, 1.0f, 75}};
    // Apart from zero, the times are whole numbers of frames, so a rounding error in the summed
    // time must not push the completion into the next frame. A zero duration still takes one
    // frame, since a tween does not advance in the frame that made it.
    for (const Case& c : cases) {
        Engine engine;
        engine.RunFrame();
        const int64_t made = Time::frameCount();
        int64_t completed = -1;
        float last = -1;
        Tweens::Value(0.0f, 1.0f, c.seconds, [&last](float v) { last = v; })
            .SetDelay(c.delay)
            .OnComplete([&completed] { completed = Time::frameCount(); });
        engine.RunFrames(200);
        EXPECT_EQ(completed - made, c.frames) << c.seconds << " s after " << c.delay << " s";
        // Compared exactly: the last write has to be the end value itself, not a result close to
        // it.
        EXPECT_EQ(last, 1.0f) << c.seconds;
    }
}

TEST(Tween, FirstAdvancesInTheFrameAfterItWasMadeWhereverInTheFrameThatWas) {
    Journal j;
    Engine engine;
    GameObject* early = GameObject::Create("early");
    GameObject* inTask = GameObject::Create("task");
    GameObject* inCallback = GameObject::Create("callback");
    // Moves 15 units in 15 frames, so one advance is one unit and a tween that stepped too early
    // or too late is off by exactly 1.
    auto start = [&j](GameObject* obj) {
        Tweens::Move(obj->transform, {15, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([&j, obj] {
            j.Add(obj->name + At());
        });
    };
    // Frame 2: before the task step, in the task step, and in the tween step itself.
    const StepHook hook = engine.AddStepHook(FrameStep::Input, [&] {
        // The hook runs in every frame; the check makes it start its tween just once.
        if (Time::frameCount() == 2) start(early);
    });
    engine.RunFrame();
    // The closure is a temporary that is gone after this statement, while the task resumes a frame
    // later. So it captures nothing, and what the task needs is passed as parameters, which are
    // copied into the coroutine.
    Tasks::StartFree([](decltype(start) go, GameObject* obj) -> Task {
        co_await WaitFrames(1);
        go(obj);
    }(start, inTask));
    // Made in frame 1, the call fires in the tween step of frame 2, so its tween is created while
    // the tweens are being stepped.
    Tweens::DelayedCall(0.0f, [start, inCallback] { start(inCallback); });
    engine.RunFrame();
    // Whichever step of frame 2 made them, none has moved yet.
    for (GameObject* obj : {early, inTask, inCallback})
        EXPECT_EQ(obj->transform.Position().x, 0.0f) << obj->name;
    engine.RunFrame();
    for (GameObject* obj : {early, inTask, inCallback})
        EXPECT_NEAR(obj->transform.Position().x, 1.0f, 1e-4f) << obj->name;
    engine.RunFrames(20);
    // All three started in frame 2, so they end together in frame 17 and report in the order they
    // were made.
    EXPECT_EQ(j.Joined(), "early@17 task@17 callback@17");
}

TEST(Tween, UnscaledTweensAndCallsIgnoreTheTimeScale) {
    Engine engine;
    engine.RunFrame();
    Time::SetTimeScale(0.5f);
    int64_t scaled = 0, unscaled = 0, scaledCall = 0, unscaledCall = 0;
    Tweens::Value(0, 1, 0.25f, [](float) {}).OnComplete([&] { scaled = Time::frameCount(); });
    Tweens::Value(0, 1, 0.25f, [](float) {}).SetUnscaled().OnComplete([&] {
        unscaled = Time::frameCount();
    });
    Tweens::DelayedCall(1.5f, [&] { scaledCall = Time::frameCount(); });
    Tweens::DelayedCall(
        1.5f, [&] { unscaledCall = Time::frameCount(); }, true);
    engine.RunFrames(300);
    // At half speed 0.25 s of game time takes 30 frames; the 1 is the frame in which the tweens
    // were made.
    EXPECT_EQ(scaled, 1 + 30);
    EXPECT_EQ(unscaled, 1 + 15);
    // 1.5 s is 90 frames unscaled and 180 at half speed.
    EXPECT_EQ(scaledCall, 1 + 180);
    EXPECT_EQ(unscaledCall, 1 + 90);
}

TEST(Tween, CallbacksFireInCreationOrderUpdateBeforeCompletion) {
    Journal j;
    Engine engine;
    engine.RunFrame();
    // Keeps quiet until frame 16, the one in which the 0.25 s tweens end, so the journal holds
    // just the order inside that step.
    auto late = [&j](const char* name) {
        return [&j, name] {
            if (Time::frameCount() >= 16) j.Add(std::string(name) + At());
        };
    };
    // Declared ahead of a because the completion of a captures it by reference; the tween itself
    // is assigned further down, well before that completion runs.
    Tween c;
    Tween a = Tweens::Value(0, 1, 0.25f, [](float) {}).OnUpdate(late("a:update"));
    a.OnComplete([&] {
        j.Add("a:complete" + At());
        c.Kill();  // c comes later in the step: it must not advance again
        // Made during the step of frame 16, d must not be advanced by that same step; its first
        // update belongs to frame 17.
        Tweens::Value(0, 1, 1, [](float) {}).OnUpdate(late("d:update"));
    });
    Tweens::Value(0, 1, 0.25f, [](float) {})
        .OnUpdate(late("b:update"))
        .OnComplete(late("b:complete"));
    c = Tweens::Value(0, 1, 0.25f, [](float) {}).OnUpdate(late("c:update"));
    Tasks::StartFree(AwaitTween(a, j));
    engine.RunFrames(15);
    // No c:update here: c was killed before the step reached it. The awaiter is missing too, as
    // the task step of frame 16 had already passed.
    EXPECT_EQ(j.Joined(), "a:update@16 a:complete@16 b:update@16 b:complete@16");
    j.lines.clear();
    engine.RunFrame();
    // The task resumes before d updates because tasks step first.
    EXPECT_EQ(j.Joined(), "resumed@17 d:update@17");
}

TEST(Tween, KillStopsWithOrWithoutCompletingAndStaleHandlesDoNothing) {
    Engine engine;
    engine.RunFrame();
    float plainValue = -1, completedValue = -1;
    int plainDone = 0, completedDone = 0, endlessDone = 0;
    Tween plain =
        Tweens::Value(0, 10, 2, [&](float v) { plainValue = v; }).OnComplete([&] { ++plainDone; });
    Tween completed = Tweens::Value(0, 10, 2, [&](float v) { completedValue = v; }).OnComplete([&] {
        ++completedDone;
    });
    float endlessValue = -1;
    Tween endless = Tweens::Value(0, 1, 1, [&](float v) { endlessValue = v; })
                        .SetLoops(Tween::Endless)
                        .OnComplete([&] { ++endlessDone; });
    engine.RunFrames(90);  // half way through the endless one's second loop
    // 1.5 s into a 2 s tween, so neither end value can be mistaken for the frozen one.
    const float frozen = plainValue;
    plain.Kill();
    // With true, the tween is taken to its end value and its completion fires once, inside this
    // call.
    completed.Kill(true);
    // An endless tween has no final end, so completing it finishes the current loop instead, and
    // its completion fires all the same.
    endless.Kill(true);
    EXPECT_EQ(completedValue, 10.0f);
    EXPECT_EQ(completedDone, 1);
    EXPECT_EQ(endlessValue, 1.0f);  // the loop it was in, finished
    EXPECT_EQ(endlessDone, 1);
    EXPECT_FALSE(plain.IsActive());
    EXPECT_FALSE(completed.IsActive());
    // Twice, and on what has finished: nothing more happens.
    plain.Kill(true);
    completed.Kill(true);
    endless.Kill();
    // Long enough to carry both 2 s tweens past their ends if either were still playing.
    engine.RunFrames(120);
    EXPECT_EQ(plainValue, frozen);
    EXPECT_EQ(plainDone, 0);
    EXPECT_EQ(completedDone, 1);
    EXPECT_EQ(endlessDone, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // The released slots are reused; the old handles must not reach the new tweens.
    Tween fresh[3];
    for (Tween& t : fresh) t = Tweens::Value(0, 1, 1, [](float) {});
    for (Tween old : {plain, completed, endless}) old.Kill();
    for (Tween& t : fresh) EXPECT_TRUE(t.IsActive());
    Tween{}.Kill();
    EXPECT_FALSE(Tween{}.IsActive());
}

TEST(Tween, KillTweensOfStopsStandAloneTweensOfThatTargetOnly) {
    Engine engine;
    engine.RunFrame();
    GameObject* nut = GameObject::Create("nut");
    GameObject* other = GameObject::Create("other");
    Tween punch = Tweens::Scale(nut->transform, {2, 2, 2}, 1);
    Tween otherScale = Tweens::Scale(other->transform, {2, 2, 2}, 1);
    // Moves the same transform that is scaled above, but as a member of a sequence, so it is out
    // of reach for KillTweensOf.
    Sequence motion = Tweens::NewSequence().Append(
        Tweens::Move(nut->transform, {10, 0, 0}, 1).SetEase(Ease::Linear));
    engine.RunFrames(30);
    // The result is the number of tweens stopped: the scale alone.
    EXPECT_EQ(Tweens::KillTweensOf(nut->transform), 1);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_TRUE(motion.IsActive());
    EXPECT_TRUE(otherScale.IsActive());
    const Vector3 scale = nut->transform.LocalScale();
    // One frame more than the move still needs, so it has arrived.
    engine.RunFrames(31);
    EXPECT_EQ(nut->transform.LocalScale(), scale);
    EXPECT_EQ(nut->transform.Position(), Vector3(10, 0, 0));
    EXPECT_EQ(other->transform.LocalScale(), Vector3(2, 2, 2));
}

// Silently means that no completion fires, yet a task awaiting the killed tween is still woken.
TEST(Tween, DestroyingTheTargetKillsItsTweensAndTheirSequencesSilently) {
    Journal j;
    Engine engine;
    engine.RunFrame();
    GameObject* panel = GameObject::Create("panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Tween fade = Tweens::Fade(*group, 0, 1).OnComplete([&] { j.Add("fade done"); });
    // The callback destroys b at once; the rest of the sequence moves b and must not run.
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::Move(a->transform, {1, 0, 0}, 0.25f))
                       .AppendCallback([&] { World::DestroyImmediate(b); })
                       .AppendCallback([&] { j.Add("after destroy"); })
                       .Append(Tweens::Move(b->transform, {1, 0, 0}, 0.25f))
                       .OnComplete([&] { j.Add("seq done"); });
    Tasks::StartFree(AwaitTween(fade, j));
    engine.RunFrames(5);
    // Called after frame 6, the destruction happens in frame 7, so the awaiting task resumes in
    // frame 8.
    World::Destroy(group);  // at the end of this frame
    engine.RunFrame();
    EXPECT_FALSE(fade.IsActive());
    // The sequence reaches its callbacks at 0.25 s, in frame 16. Losing b there ends the whole
    // sequence, although the move of b has not begun, so neither of its later notes appears.
    engine.RunFrames(60);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(j.Joined(), "resumed@8");
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tween, LoopsRestartOrGoBackAndForth) {
    struct Case {
        LoopType type;
        int loops;
        // In rising order, because the loop below runs only the difference between one sample and
        // the next.
        std::vector<std::pair<int, float>> samples;  // frames after making it -> value
        int completedAfter;                          // -1: never
    } cases[] = {
        {LoopType::Restart, 2, {{8, 8 / 15.f}, {16, 1 / 15.f}, {23, 8 / 15.f}, {30, 1.0f}}, 30},
        {LoopType::Yoyo, 2, {{8, 8 / 15.f}, {16, 14 / 15.f}, {23, 7 / 15.f}, {30, 0.0f}}, 30},
        {LoopType::Yoyo,
         Tween::Endless,
         {{30, 0.0f}, {38, 8 / 15.f}, {53, 7 / 15.f}, {61, 1 / 15.f}},
         -1},
    };
    // For yoyo, frame 23 is 8 frames into the way back, 1 - 8/15 = 7/15. Two restart loops stop at
    // 1 in frame 30 instead of wrapping round to 0.
    for (const Case& c : cases) {
        Engine engine;
        engine.RunFrame();
        float value = -1;
        // Stays -1 when the completion never fires, which is also what the endless case expects.
        int64_t completed = -1;
        Tween t = Tweens::Value(0, 1, 0.25f, [&value](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { completed = Time::frameCount() - 1; });
        int frame = 0;
        for (auto [at, expected] : c.samples) {
            engine.RunFrames(at - frame);
            frame = at;
            EXPECT_NEAR(value, expected, 1e-5f) << "loops " << c.loops << " frame " << at;
        }
        engine.RunFrames(100);
        EXPECT_EQ(completed, c.completedAfter) << "loops " << c.loops;
        // A finished tween gives up its handle; the endless one has to be still playing.
        EXPECT_EQ(t.IsActive(), c.completedAfter < 0);
    }
}

TEST(Tween, AwaitingResumesAfterCompletionOrKill) {
    Journal j;
    Engine engine;
    engine.RunFrame();
    Tween quick = Tweens::Value(0, 1, 0.25f, [](float) {});
    Tween slow = Tweens::Value(0, 1, 5, [](float) {});
    // An empty handle does not suspend the task, so the note is written during StartFree, still in
    // frame 1.
    Tasks::StartFree(AwaitTween(Tween{}, j));  // nothing to wait for: goes on at once
    Tasks::StartFree(AwaitTween(quick, j));
    Tasks::StartFree(AwaitTween(slow, j));
    EXPECT_EQ(j.Joined(), "resumed@1");
    engine.RunFrames(19);
    slow.Kill();  // in frame 20
    engine.RunFrames(5);
    // quick ends in the tween step of frame 16 and its task goes on in 17. slow is killed between
    // frames 20 and 21, so its task is woken in the task step of 21.
    EXPECT_EQ(j.Joined(), "resumed@1 resumed@17 resumed@21");
}

TEST(Tween, RotationsTurnTheShortWayOrBeyond360) {
    struct Case {
        const char* name;
        float fromY, toY;
        RotateMode mode;
        // y is compared as an angle on the circle, so 0 also stands for 360.
        std::vector<std::pair<int, float>> samples;  // frame after making -> local Euler y
    } cases[] = {
        {"full turn", 0, 360, RotateMode::Beyond360, {{15, 90}, {30, 180}, {45, 270}, {60, 0}}},
        {"short way over 0", 10, 350, RotateMode::Shortest, {{30, 0}, {60, 350}}},
        {"long way round", 10, 350, RotateMode::Beyond360, {{30, 180}, {60, 350}}},
        {"360 is no turn the short way", 0, 360, RotateMode::Shortest, {{15, 0}, {30, 0}, {60, 0}}},
        // -720 reads back as y = 359.99998: still a full turn, not none.
        {"full turn from a reading under 360",
         -720,
         360,
         RotateMode::Beyond360,
         {{15, 90}, {30, 180}, {60, 0}}},
    };
    // From 10 to 350 the short way is -20 degrees and is at 0 half way; beyond 360 it is +340 and
    // is at 180 half way.
    for (const Case& c : cases) {
        Engine engine;
        engine.RunFrame();
        GameObject* nut = GameObject::Create("nut");
        nut->transform.SetLocalEulerAngles({0, c.fromY, 0});
        // Kept as a quaternion, since the Euler reading of the same rotation can come back as 0 or
        // just under 360.
        const Quaternion start = nut->transform.LocalRotation();
        Tweens::LocalRotate(nut->transform, {0, c.toY, 0}, 1, c.mode).SetEase(Ease::Linear);
        int frame = 0;
        for (auto [at, y] : c.samples) {
            engine.RunFrames(at - frame);
            frame = at;
            EXPECT_TRUE(SameAngle(nut->transform.LocalEulerAngles().y, y))
                << c.name << " frame " << at << ": " << nut->transform.LocalEulerAngles().y;
        }
        // A full turn has to end in the rotation it started from. The absolute value allows for
        // the quaternion coming back with the opposite sign.
        if (c.toY == 360 && c.mode == RotateMode::Beyond360) {
            EXPECT_NEAR(std::fabs(glm::dot(nut->transform.LocalRotation(), start)), 1.0f, 1e-5f)
                << c.name;
        }
    }
}

TEST(Tween, WorldFlipBeyond360MakesAFullTurnUnderATurnedParent) {
    Engine engine;
    engine.RunFrame();
    GameObject* screw = GameObject::Create("screw");
    screw->transform.SetEulerAngles({0, 30, 0});
    GameObject* nut = GameObject::Create("nut", &screw->transform);
    nut->transform.SetLocalEulerAngles({0, 60, 0});  // facing the way it will fly
    // World angles, y = 30 + 60 = 90. Passing y and z back unchanged leaves x as the one angle
    // that turns.
    const Vector3 angles = nut->transform.EulerAngles();
    Tweens::Rotate(nut->transform, {360, angles.y, angles.z}, 1, RotateMode::Beyond360)
        .SetEase(Ease::Linear);
    // The height of the up vector follows the cosine of the x angle, so it is 0 at 90 and 270
    // degrees and -1 at 180. A turn cut down to the short way would stay at 1.
    const float expectedUpY[] = {0, -1, 0, 1};  // after a quarter, half, three quarters, all
    for (float upY : expectedUpY) {
        engine.RunFrames(15);
        EXPECT_NEAR(nut->transform.Up().y, upY, 1e-4f) << "frame " << Time::frameCount();
    }
    EXPECT_TRUE(SameAngle(nut->transform.EulerAngles().y, 90));
}

TEST(Tween, PunchComesBackToItsStartAndJumpPeaksAtItsHeight) {
    Engine engine;
    engine.RunFrame();
    GameObject* soft = GameObject::Create("soft");
    GameObject* lively = GameObject::Create("lively");
    int64_t softDone = 0;
    Tweens::PunchScale(soft->transform, {0.25f, 0.25f, 0.25f}, 0.5f, 1, 0.5f).OnComplete([&] {
        softDone = Time::frameCount();
    });
    // Same size and length as the soft punch; the larger last two arguments make it swing often
    // enough to go below its start.
    Tweens::PunchScale(lively->transform, {0.25f, 0.25f, 0.25f}, 0.5f, 10, 1.0f);
    GameObject* hop = GameObject::Create("hop");
    GameObject* hops = GameObject::Create("hops");
    Tweens::LocalJump(hop->transform, {4, 0, 0}, 2, 1, 1).SetEase(Ease::Linear);
    Tweens::LocalJump(hops->transform, {4, 0, 0}, 2, 2, 1).SetEase(Ease::Linear);
    // Both start outside the range the scales can take, so the first frame replaces them.
    float softMax = 0, livelyMin = 2;
    std::vector<float> hopY, hopsY;
    // Stepped singly because the extremes lie between the quarter marks and would be missed by
    // longer runs.
    for (int frame = 1; frame <= 60; ++frame) {
        engine.RunFrame();
        softMax = std::max(softMax, soft->transform.LocalScale().x);
        livelyMin = std::min(livelyMin, lively->transform.LocalScale().x);
        if (frame % 15 == 0) {
            hopY.push_back(hop->transform.LocalPosition().y);
            hopsY.push_back(hops->transform.LocalPosition().y);
        }
        if (frame == 30) {
            EXPECT_NEAR(hop->transform.LocalPosition().x, 2.0f, 1e-4f);
        }
    }
    // The soft punch reaches the full 0.25 it was given on top of the start scale of 1.
    EXPECT_NEAR(softMax, 1.25f, 1e-3f);
    EXPECT_LT(livelyMin, 0.95f);  // swings back past the start
    // Exact, as with any tween's end: a punch that left a small remainder would let repeated
    // punches drift.
    EXPECT_EQ(soft->transform.LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(lively->transform.LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(softDone, 1 + 30);
    // One hop is a parabola, 4 * 2 * t * (1 - t): 1.5 at a quarter and 2 in the middle. With two
    // hops the quarter marks fall on peak, ground, peak, ground.
    const std::vector<float> expectedHop = {1.5f, 2.0f, 1.5f, 0.0f},
                             expectedHops = {2.0f, 0.0f, 2.0f, 0.0f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(hopY[i], expectedHop[i], 1e-4f) << i;
        EXPECT_NEAR(hopsY[i], expectedHops[i], 1e-4f) << i;
    }
    EXPECT_EQ(hop->transform.LocalPosition(), Vector3(4, 0, 0));
}

TEST(Tween, FadesAndAnchoredPositionsMoveTheirComponents) {
    Engine engine;
    engine.RunFrame();
    GameObject* screen = GameObject::Create("screen");
    // Half of the label's own alpha will be lost to this parent group in EffectiveAlpha.
    screen->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* label = GameObject::Create("label", &screen->transform);
    auto* group = label->AddComponent<CanvasGroup>();
    auto* rect = label->AddComponent<RectTransform>();
    rect->anchoredPosition = {5, 7};
    Tweens::Fade(*group, 0.2f, 0.25f);
    Tweens::AnchorPosX(*rect, 20, 0.25f);
    engine.RunFrames(8);
    EXPECT_GT(group->alpha, 0.2f);
    // AnchorPosX must leave y alone while it plays; AnchorPos further down drives both axes.
    EXPECT_EQ(rect->anchoredPosition.y, 7.0f);
    engine.RunFrames(7);
    EXPECT_EQ(group->alpha, 0.2f);
    // 0.2 of its own times the parent's 0.5.
    EXPECT_FLOAT_EQ(group->EffectiveAlpha(), 0.1f);
    EXPECT_EQ(rect->anchoredPosition, Vector2(20, 7));
    Tweens::AnchorPos(*rect, {-3, 0}, 0.25f);
    engine.RunFrames(15);
    EXPECT_EQ(rect->anchoredPosition, Vector2(-3, 0));
}

namespace {
// A kind of target the tween library has never heard of, described the way its owning
// module would: the library must read it when the tween starts and let go when it dies.
struct Gauge : Component {
    float level = 0;
};
// Every property passes through a Vector3, so a single number uses x and leaves the rest 0. The
// casts are unchecked: the property may be used only with a Gauge as target.
const AnimatedProperty GaugeLevel{
    "level", [](Object& o) { return Vector3(static_cast<Gauge&>(o).level, 0, 0); },
    [](Object& o, const Vector3& v) { static_cast<Gauge&>(o).level = v.x; }};
}  // namespace

TEST(Tween, APropertyDescribedByItsOwnerIsReadAtTheStartAndDiesWithItsTarget) {
    Engine engine;
    engine.RunFrame();
    auto* gauge = GameObject::Create("gauge")->AddComponent<Gauge>();
    bool completed = false;
    Tweens::To(*gauge, GaugeLevel, {10, 0, 0}, 0.25f)
        .SetEase(Ease::Linear)
        .SetDelay(0.1f)
        .OnComplete([&] { completed = true; });
    engine.RunFrames(3);
    // Three frames into a delay of six. Had the start been read when the tween was made, it would
    // move from 0.
    gauge->level = 2;  // changed during the delay: the tween moves from here
    // 14 frames after making it, 8 of the 15 frames of movement are done: 2 + 8 * 8/15, about 6.3.
    engine.RunFrames(3 + 8);
    EXPECT_GT(gauge->level, 2.0f);
    EXPECT_LT(gauge->level, 10.0f);
    World::Destroy(gauge);
    engine.RunFrames(20);  // a write after this would be a use after free (the sanitizer says)
    // The tween would have completed at 21 frames, well inside this run, so false means that it
    // was really stopped.
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    // And the same property to its end, exactly.
    auto* other = GameObject::Create("other")->AddComponent<Gauge>();
    other->level = 4;
    Tweens::To(*other, GaugeLevel, {-1, 0, 0}, 0.25f);
    engine.RunFrames(15);
    EXPECT_EQ(other->level, -1.0f);
}

TEST(Tween, CallbacksMayMakeAndKillTweensWhileTheyRun) {
    Engine engine;
    engine.RunFrame();
    std::array<int, 16> big{};  // too big to live in a pool box: the callback goes to the heap
    // 1 to 16, which add up to 136; any other sum below means that the captures were damaged.
    for (int i = 0; i < 16; ++i) big[static_cast<size_t>(i)] = i + 1;
    int sum = 0, selfKilledCalls = 0, laterCalls = 0;
    // Captured by reference and assigned from the call that makes the tween. The setter first runs
    // in a later frame, when self already holds the handle.
    Tween self;
    self = Tweens::Value(0, 1, 1, [&](float) {
        ++selfKilledCalls;
        // Kills the tween from within its own setter, so the step must cope with the tween ending
        // under it and never call the setter again.
        self.Kill();
    });
    Tweens::Value(0, 1, 0.25f, [](float) {}).OnComplete([big, &sum] {
        // 3000 tweens made in the middle of a step, by a callback that belongs to one of the
        // tweens being stepped.
        for (int i = 0; i < 3000; ++i) Tweens::Value(0, 1, 1, [](float) {}).OnComplete([] {});
        for (int v : big) sum += v;  // the captures must still be intact after the lists grew
        Tweens::KillAll();           // from inside the step: everything stops, nothing breaks
    });
    // Comes after the tween above in creation order, so in frame 16 KillAll has stopped it before
    // its turn.
    Tweens::Value(0, 1, 0.25f, [&](float) {
        if (Time::frameCount() >= 16) ++laterCalls;
    });
    engine.RunFrames(30);
    EXPECT_EQ(sum, 136);
    EXPECT_EQ(selfKilledCalls, 1);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
