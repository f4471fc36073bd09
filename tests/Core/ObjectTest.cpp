/*
 * Runs the engine frame by frame and checks when objects wake, start, update, change parents and
 * go. Components write a line to a Journal from their hooks, and a test compares the joined lines
 * with one expected string, so a missing, extra or misplaced call fails alike. Recorder lines read
 * tag:hook@frame, with the frame count at the time of the call. Where a test has both, the Journal
 * is declared before the Engine, because destroy hooks may still write while the engine is being
 * torn down.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Tasks/Task.h"
#include "tests/Support/Recorder.h"

namespace {

// Awake runs when the scope closes on return, so a caller outside any builder finds the awake line
// already written if the object is active. Inside a scene builder it waits for the builder to
// finish as well.
HookRecorder* AddRecorder(GameObject* obj, Journal& j, std::string tag) {
    CreationScope scope;  // fields are set before Awake, as a builder would
    auto* r = obj->AddComponent<HookRecorder>();
    r->journal = &j;
    r->tag = std::move(tag);
    return r;
}

// Has no hooks, so it can be searched for in a tree without adding to the journal.
class Idle : public Component {};

// Writes only its enable hooks (and Awake and OnDestroy, to show where they fall).
class EnableRecorder : public Component {
public:
    // The hooks use this unchecked, so it has to be set inside a CreationScope, before Awake can
    // run.
    Journal* journal = nullptr;
    void Awake() override { journal->Add("awake"); }
    void OnEnable() override { journal->Add("enable"); }
    void OnDisable() override { journal->Add("disable"); }
    void OnDestroy() override { journal->Add("destroy"); }
};

// Never finishes by itself. The coroutine keeps a reference to the journal, not a copy, so the
// journal must outlive the task. The wait comes first, so a task started in frame 1 writes its
// first line in frame 2.
Task Resumer(Journal& j) {
    for (;;) {
        co_await WaitFrames(1);
        j.Add("task@" + std::to_string(Time::frameCount()));
    }
}

}  // namespace

TEST(Frame, StepsRunInTheDocumentedOrder) {
    Journal j;
    Engine engine;
    // The handles are held to the end of the test and, being declared after the engine, go before
    // it.
    const StepHook hooks[] = {engine.AddStepHook(FrameStep::Input, [&] { j.Add("input"); }),
                              engine.AddStepHook(FrameStep::Tweens, [&] { j.Add("tweens"); }),
                              engine.AddStepHook(FrameStep::Draw, [&] { j.Add("draw"); }),
                              engine.AddStepHook(FrameStep::EndOfFrame, [&] { j.Add("end"); })};
    GameObject* doomed = nullptr;
    // The builder runs inside the first frame, after the input step, not in Boot: "input" comes
    // before "built" below.
    engine.RegisterScene(0, [&] {
        auto* a = GameObject::Create("a");
        AddRecorder(a, j, "a");
        doomed = GameObject::Create("doomed");
        AddRecorder(doomed, j, "d");
        Tasks::Start(*a->GetComponent<HookRecorder>(), Resumer(j));
        j.Add("built");
    });
    engine.Boot(0);
    engine.RunFrame();
    // Each stage finishes for both objects before the next begins: awake, start, then update, in
    // creation order. There is no task line yet, as the task is still waiting out its one frame.
    EXPECT_EQ(j.Joined(),
              "input built a:awake@1 d:awake@1 a:start@1 d:start@1 a:update@1 d:update@1 tweens "
              "draw end");
    j.lines.clear();
    // Only marks the object: it still gets its update in frame 2, and its destroy hook comes after
    // the draw step but before the end-of-frame hook. The task resumes between the updates and the
    // tweens.
    World::Destroy(doomed);
    engine.RunFrame();
    EXPECT_EQ(j.Joined(), "input a:update@2 d:update@2 task@2 tweens draw d:destroy@2 end");
}

TEST(Lifecycle, CreationHookSeesBuilderFieldsAndStartComesInTheNextFrame) {
    Journal j;
    Engine engine;
    engine.RunFrame();
    auto* obj = GameObject::Create("late");
    AddRecorder(obj, j, "x");  // created between frames: awake now, start next frame
    EXPECT_EQ(j.Joined(), "x:awake@1");
    engine.RunFrame();
    EXPECT_EQ(j.Joined(), "x:awake@1 x:start@2 x:update@2");
}

TEST(Lifecycle, InactiveObjectsWaitForActivation) {
    Journal j;
    Engine engine;
    auto* parent = GameObject::Create("parent");
    // Switched off before the child exists, so the child has never been active and its Awake is
    // held back.
    parent->SetActive(false);
    auto* child = GameObject::Create("child", &parent->transform);
    AddRecorder(child, j, "c");
    engine.RunFrames(2);
    EXPECT_TRUE(j.lines.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    // Awake runs within this call, while the frame count is still 2; Start and the first update
    // wait for frame 3.
    parent->SetActive(true);
    EXPECT_EQ(j.Joined(), "c:awake@2");
    engine.RunFrame();
    EXPECT_EQ(j.Joined(), "c:awake@2 c:start@3 c:update@3");
    child->SetActive(false);
    engine.RunFrame();
    EXPECT_EQ(j.lines.size(), 3u);  // no update while inactive
}

// OnEnable and OnDisable follow "active and enabled" through every way of changing it, in
// pairs, and never before Awake.
TEST(Lifecycle, EnableHooksFollowActiveAndEnabled) {
    // Each change runs once on a fresh tree, and expected holds just the lines it causes, as those
    // from creation are cleared first.
    struct Case {
        const char* name;
        std::function<void(GameObject& parent, GameObject& obj, EnableRecorder& r,
                           GameObject& other)>
            change;
        const char* expected;
    };
    const Case cases[] = {
        {"disable and enable the component",
         [](auto&, auto&, auto& r, auto&) {
             // The second SetEnabled(false) changes nothing and so must not write a second
             // "disable".
             r.SetEnabled(false), r.SetEnabled(false), r.SetEnabled(true);
         },
         "disable enable"},
        {"deactivate and activate the object",
         [](auto&, auto& o, auto&, auto&) { o.SetActive(false), o.SetActive(true); },
         "disable enable"},
        {"deactivate the parent",
         [](auto& p, auto&, auto&, auto&) { p.SetActive(false), p.SetActive(true); },
         "disable enable"},
        {"disabled while its object is inactive: nothing, and nothing on activation",
         [](auto&, auto& o, auto& r, auto&) {
             // The one "disable" comes from the object going inactive. Clearing the flag after
             // that is silent, and the flag then keeps the activation silent too.
             o.SetActive(false), r.SetEnabled(false), o.SetActive(true);
         },
         "disable"},
        {"moved under an inactive object and back",
         [](auto& p, auto& o, auto&, auto& other) {
             o.transform.SetParent(&other.transform, false),
                 o.transform.SetParent(&p.transform, false);
         },
         "disable enable"},
        {"destroyed now", [](auto&, auto& o, auto&, auto&) { World::DestroyImmediate(&o); },
         "disable destroy"},
        {"component destroyed now",
         [](auto&, auto&, auto& r, auto&) { World::DestroyImmediate(&r); }, "disable destroy"},
        {"parent destroyed now", [](auto& p, auto&, auto&, auto&) { World::DestroyImmediate(&p); },
         "disable destroy"},
        {"destroyed while disabled",
         [](auto&, auto& o, auto& r, auto&) { r.SetEnabled(false), World::DestroyImmediate(&o); },
         "disable destroy"},
    };
    // The journal is read straight after the change with no frame run, so the hooks have to fire
    // inside the call itself, those of DestroyImmediate included.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        Engine engine;
        auto* parent = GameObject::Create("parent");
        auto* obj = GameObject::Create("obj", &parent->transform);
        auto* other = GameObject::Create("inactive");
        other->SetActive(false);
        EnableRecorder* r = nullptr;
        {
            CreationScope scope;
            r = obj->AddComponent<EnableRecorder>();
            r->journal = &j;
        }
        // The object is active, so closing the scope wakes the component and then enables it.
        // ASSERT, because the rows mean nothing from another starting state.
        ASSERT_EQ(j.Joined(), "awake enable");
        j.lines.clear();
        c.change(*parent, *obj, *r, *other);
        EXPECT_EQ(j.Joined(), c.expected);
    }
}

TEST(Lifecycle, EnableComesAfterAwakeAndWaitsForActivation) {
    Journal j;
    Engine engine;
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* obj = GameObject::Create("obj", &parent->transform);
    {
        CreationScope scope;
        obj->AddComponent<EnableRecorder>()->journal = &j;
        auto* off = obj->AddComponent<EnableRecorder>();
        off->journal = &j;
        off->SetEnabled(false);  // disabled before it woke: no hooks but Awake
    }
    // Closing the scope wakes nothing here, since the parent is inactive.
    EXPECT_EQ(j.Joined(), "");
    parent->SetActive(true);
    // The first component is woken and enabled before the second is woken, and the disabled second
    // gets Awake alone.
    EXPECT_EQ(j.Joined(), "awake enable awake");
    j.lines.clear();
    World::Destroy(parent);
    engine.RunFrame();
    // Both woke, so both get destroy; only the first was ever enabled, so only it gets a disable.
    EXPECT_EQ(j.Joined(), "disable destroy destroy");
}

TEST(Destruction, EndOfFrameAndImmediateAndChildren) {
    Journal j;
    Engine engine;
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child", &root->transform);
    AddRecorder(root, j, "r");
    AddRecorder(child, j, "c");
    Ref<GameObject> rootRef(root), childRef(child);
    engine.RunFrame();
    j.lines.clear();

    World::Destroy(root);
    EXPECT_TRUE(rootRef);  // still there until the end of the frame
    engine.RunFrame();
    // Destroying the root takes the child along, parent's hook first, after both have had their
    // update in that frame.
    EXPECT_EQ(j.Joined(), "r:update@2 c:update@2 r:destroy@2 c:destroy@2");
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(World::LiveComponentCount(), 0u);

    j.lines.clear();
    auto* now = GameObject::Create("now");
    AddRecorder(now, j, "n");
    Ref<HookRecorder> rec(now->GetComponent<HookRecorder>());
    World::DestroyImmediate(now);
    // Destroyed before any frame ran for it, so there is no start or update line, and the handle
    // to its component reads empty at once.
    EXPECT_EQ(j.Joined(), "n:awake@2 n:destroy@2");
    EXPECT_FALSE(rec);
    EXPECT_EQ(rec.Get(), nullptr);
}

namespace {
// Destroys its own object from its Update: the memory must outlive the call.
class SelfDestroyer : public Component {
public:
    bool immediate = false;
    // Points to a counter outside the component, which is gone by the time the test reads the
    // count.
    int* updates = nullptr;
    void Update() override {
        ++*updates;
        if (immediate)
            World::DestroyImmediate(gameObject());
        else
            World::Destroy(gameObject());
        gameObject()->name = "still-readable";  // touching itself after the call is safe
    }
};
}  // namespace

TEST(Destruction, SelfDestructionFromAHookIsSafe) {
    for (bool immediate : {false, true}) {
        Engine engine;
        int updates = 0;
        auto* obj = GameObject::Create("self");
        auto* s = obj->AddComponent<SelfDestroyer>();
        s->immediate = immediate;
        // Set before the first frame, as Update uses it unchecked. No CreationScope is needed,
        // since this class has no Awake.
        s->updates = &updates;
        // The first frame makes the one update; the other two show that the object is not called
        // again, whichever way it was destroyed.
        engine.RunFrames(3);
        EXPECT_EQ(updates, 1) << immediate;
        EXPECT_EQ(World::AllObjects().size(), 0u);
    }
}

TEST(Scenes, LoadReplacesEverythingButSurvivorsInTheNextFrame) {
    Journal j;
    Engine engine;
    Ref<GameObject> kept, dropped;
    engine.RegisterScene(0, [&] {
        auto* k = GameObject::Create("kept");
        AddRecorder(k, j, "k");
        DontDestroyOnLoad(k);
        kept = k;
        dropped = GameObject::Create("dropped");
        AddRecorder(dropped.Get(), j, "d");
    });
    int scene1Builds = 0;
    engine.RegisterScene(1, [&] {
        ++scene1Builds;
        GameObject::Create("fresh");
    });
    engine.Boot(0);
    engine.RunFrame();
    SceneManager::LoadScene(1);
    EXPECT_EQ(scene1Builds, 0);  // not before the next frame's scene step
    EXPECT_TRUE(dropped);
    j.lines.clear();
    engine.RunFrame();
    EXPECT_EQ(scene1Builds, 1);
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_NE(World::Find("fresh"), nullptr);
    // The old scene's object is destroyed ahead of the frame's updates. The survivor goes on with
    // a plain update, without a second awake or start.
    EXPECT_EQ(j.Joined(), "d:destroy@2 k:update@2");
}

TEST(Scenes, UnregisteredSceneIsAnErrorLineNotACrash) {
    Engine engine;
    LogRecorder log;
    SceneManager::LoadScene(7);
    // The load is only carried out in a frame, so the error line can't be expected before this.
    engine.RunFrame();
    EXPECT_TRUE(log.HasError("Scene 7 is not registered"));
}

TEST(Templates, InstantiateUnderParentAwakesTheWholeTree) {
    Journal j;
    Engine engine;
    // The root already has the template's name when the builder is called, which is why the tag
    // comes out as "Nut".
    Template nut{"Nut", [&](GameObject& root) {
                     auto* r = root.AddComponent<HookRecorder>();
                     r->journal = &j;  // set after AddComponent, still seen by Awake
                     r->tag = root.name;
                     GameObject::Create("Mesh", &root.transform)->AddComponent<Idle>();
                 }};
    auto* screw = GameObject::Create("Screw");
    screw->transform.SetPosition({2, 0, 0});
    // The whole tree is awake when this returns, and it is still frame 0 as no frame has run. With
    // its local position left at zero, the nut stands where the screw does.
    GameObject* a = World::Instantiate(nut, &screw->transform);
    EXPECT_EQ(a->transform.Parent(), &screw->transform);
    EXPECT_EQ(j.Joined(), "Nut:awake@0");
    EXPECT_TRUE(Math::Approximately(a->transform.Position(), {2, 0, 0}));
    EXPECT_NE(a->GetComponentInChildren<Idle>(), nullptr);
    EXPECT_EQ(screw->GetComponentsInChildren<HookRecorder>().size(), 1u);
}

TEST(Transforms, ReparentingKeepsWorldPlacement) {
    Engine engine;
    auto* a = GameObject::Create("a");
    a->transform.SetPosition({1, 2, 3});
    a->transform.SetEulerAngles({0, 90, 0});
    a->transform.SetLocalScale({2, 2, 2});
    auto* b = GameObject::Create("b");
    b->transform.SetPosition({1, 2, 5});
    b->transform.SetEulerAngles({10, 20, 30});
    Vector3 worldBefore = b->transform.Position();
    Quaternion rotBefore = b->transform.Rotation();
    b->transform.SetParent(&a->transform, true);
    EXPECT_TRUE(Math::Approximately(b->transform.Position(), worldBefore));
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped: 1 or -1 both mean unchanged.
    EXPECT_NEAR(std::fabs(glm::dot(b->transform.Rotation(), rotBefore)), 1.0f, 1e-5f);
    // The parent's scale is 2, so the child's local scale has to become 0.5 for its world scale to
    // stay 1.
    EXPECT_TRUE(Math::Approximately(b->transform.LossyScale(), {1, 1, 1}));
    // Local position is in the parent's rotated, scaled frame: 2 units ahead in world z is
    // 1 unit along the parent's local -x (its x axis points to world -z after a 90° yaw).
    EXPECT_TRUE(Math::Approximately(b->transform.LocalPosition(), {-1, 0, 0}));
    // Moving the parent moves the child.
    a->transform.SetPosition({0, 0, 0});
    // The local -1 along x is doubled by the parent's scale and turned by its yaw to 2 along world
    // z.
    EXPECT_TRUE(Math::Approximately(b->transform.Position(), {0, 0, 2}));
    // Without keeping world placement the local values stay.
    b->transform.SetParent(nullptr, false);
    EXPECT_TRUE(Math::Approximately(b->transform.Position(), {-1, 0, 0}));
}

// An object lifted out and put back where it stood keeps its siblings' draw order.
TEST(Transforms, APlaceAmongSiblingsIsReadAndSetWithTheOthersInOrder) {
    Engine engine;
    auto* parent = GameObject::Create("parent");
    std::vector<GameObject*> kids;
    for (const char* name : {"a", "b", "c", "d"})
        kids.push_back(GameObject::Create(name, &parent->transform));
    // Reads the children anew at each call, so the string is the sibling order at that moment. The
    // kids vector keeps creation order: kids[1] is b throughout.
    auto names = [&] {
        std::string out;
        for (Transform* t : parent->transform.Children()) out += t->gameObject()->name;
        return out;
    };
    EXPECT_EQ(kids[2]->transform.SiblingIndex(), 2);
    auto* elsewhere = GameObject::Create("elsewhere");
    kids[1]->transform.SetParent(&elsewhere->transform, false);
    EXPECT_EQ(names(), "acd");
    // Coming back under a parent puts the object last, not in its old place, so the index has to
    // be set afterwards.
    kids[1]->transform.SetParent(&parent->transform, false);
    EXPECT_EQ(names(), "acdb");
    kids[1]->transform.SetSiblingIndex(1);
    EXPECT_EQ(names(), "abcd");
    kids[0]->transform.SetSiblingIndex(99);  // past the end: the last
    EXPECT_EQ(names(), "bcda");
    EXPECT_EQ(kids[0]->transform.SiblingIndex(), 3);
    // Below zero is taken as the first place, so d moves ahead of the rest.
    kids[3]->transform.SetSiblingIndex(-1);
    EXPECT_EQ(names(), "dbca");
}

TEST(Transforms, ZeroScaleParentDoesNotPoisonChildren) {
    Engine engine;
    auto* panel = GameObject::Create("panel");
    panel->transform.SetLocalScale({0, 0, 0});
    auto* child = GameObject::Create("child");
    child->transform.SetPosition({1, 1, 1});
    // Keeping the world placement means dividing by the parent's scale, here zero, which would
    // give infinity or NaN. The test asks only for finite numbers, not for a particular position.
    child->transform.SetParent(&panel->transform, true);
    Vector3 p = child->transform.LocalPosition();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST(Handles, StaleRefsReadEmptyEvenWhenTheSlotIsReused) {
    Engine engine;
    auto* a = GameObject::Create("a");
    Ref<GameObject> ra(a);
    World::DestroyImmediate(a);
    // Gives the engine an end of frame to release the destroyed object, so that its slot can be
    // taken again.
    engine.RunFrame();
    auto* b = GameObject::Create("b");  // likely takes a's slot
    EXPECT_FALSE(ra);
    Ref<GameObject> rb(b);
    EXPECT_TRUE(rb);
    EXPECT_EQ(rb.Get(), b);
}

TEST(Quit, QuitHooksRunOnceInCreationOrder) {
    Journal j;
    {
        Engine engine;
        AddRecorder(GameObject::Create("a"), j, "a");
        AddRecorder(GameObject::Create("b"), j, "b");
        engine.RunFrame();
        j.lines.clear();
        // Only asks for the quit: frame 2 still runs its updates, and the quit hooks follow them.
        Application::Quit();
        engine.RunFrame();
        EXPECT_TRUE(engine.HasQuit());
        engine.RunFrame();  // does nothing once quit
    }
    // Read after the engine's block has closed, so the destroy lines are in as well. No line
    // carries @3, since the frame after the quit did nothing.
    EXPECT_EQ(j.Joined(), "a:update@2 b:update@2 a:quit@2 b:quit@2 a:destroy@2 b:destroy@2");
}
