#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Screen.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UIInput.h"
#include "tests/Support/Recorder.h"

namespace {
// The defaults give a 100 x 100 rectangle centred on its parent. size becomes sizeDelta, which is
// added to the span between the anchors: -40 on anchors 0 to 1 in a parent 1080 wide gives 1040.
// Designated initializers must name the fields in this order.
struct RectDesc {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 pos{0, 0};
    Vector2 size{100, 100};
};

Canvas* MakeCanvas(const char* name = "Canvas") {
    return GameObject::Create(name)->AddComponent<Canvas>();
}

RectTransform* MakeRect(Transform& parent, const char* name, RectDesc d = {}) {
    auto* rt = GameObject::Create(name, &parent)->AddComponent<RectTransform>();
    rt->anchorMin = d.anchorMin;
    rt->anchorMax = d.anchorMax;
    rt->pivot = d.pivot;
    rt->anchoredPosition = d.pos;
    rt->sizeDelta = d.size;
    return rt;
}

// Keeps a test's subscription to its object's button for as long as the button lives.
class ClickNote : public Component {
public:
    Subscription heard;
};

// A button that writes "name@frame" into the journal when clicked.
Button* MakeButton(Transform& parent, const char* name, Journal& journal, RectDesc d = {}) {
    auto* b = MakeRect(parent, name, d)->gameObject()->AddComponent<Button>();
    b->gameObject()->AddComponent<ClickNote>()->heard = b->onClick.Subscribe([&journal, name] {
        journal.Add(std::string(name) + "@" + std::to_string(Time::frameCount()));
    });
    return b;
}

void ExpectRect(const Rect& r, Vector2 min, Vector2 size, const std::string& what) {
    SCOPED_TRACE(what);
    // The tolerance of 0.01 takes in expected values rounded to three decimals, such as 1157.667.
    EXPECT_NEAR(r.min.x, min.x, 1e-2f);
    EXPECT_NEAR(r.min.y, min.y, 1e-2f);
    EXPECT_NEAR(r.size.x, size.x, 1e-2f);
    EXPECT_NEAR(r.size.y, size.y, 1e-2f);
}

// Records in its Update whether the board would see the frame's press.
class PressWatcher : public Component {
public:
    Journal* journal = nullptr;
    void Update() override {
        // Reads Input directly, so the entry appears whether or not a button took the press. Its
        // place after a click's entry shows that the click came before the Updates.
        if (Input::GetMouseButtonDown(0))
            journal->Add("board@" + std::to_string(Time::frameCount()));
    }
};
}  // namespace

// Anchors, pivots and sizes at the reference size, half of it and a taller phone, where the
// canvas matches the width and gains height.
TEST(Canvas, LaysOutAnchoredRectanglesOnScreensOfEveryShape) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    // The anchor point is the canvas centre, (540, 960) at the reference size. Adding pos puts the
    // pivot at (640, 910), and going back half the size gives the corner (540, 860).
    RectTransform* centred =
        MakeRect(canvas->transform(), "centred", {.pos = {100, -50}, .size = {200, 100}});
    // The anchors span the whole canvas, so the size is 1080 - 40 by 1920 - 40, and the centred
    // pivot splits the 40 into a margin of 20 on each side.
    RectTransform* inset = MakeRect(canvas->transform(), "inset",
                                    {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, -40}});
    RectTransform* topLeft = MakeRect(canvas->transform(), "topLeft",
                                      {.anchorMin = {0, 1},
                                       .anchorMax = {0, 1},
                                       .pivot = {0, 1},
                                       .pos = {30, -30},
                                       .size = {300, 150}});
    // Stretched along the bottom with its pivot at its lower left: the anchors' reference
    // point is the pivot's share of their span.
    RectTransform* strip = MakeRect(canvas->transform(), "strip",
                                    {.anchorMin = {0, 0},
                                     .anchorMax = {1, 0},
                                     .pivot = {0, 0},
                                     .pos = {10, 0},
                                     .size = {0, 170}});

    struct Case {
        int width, height;
        Rect centred, inset, topLeft, strip;
    };
    const Case cases[] = {
        {1080,
         1920,
         {{540, 860}, {200, 100}},
         {{20, 20}, {1040, 1880}},
         {{30, 1740}, {300, 150}},
         {{10, 0}, {1080, 170}}},
        {540,
         960,
         {{270, 430}, {100, 50}},
         {{10, 10}, {520, 940}},
         {{15, 870}, {150, 75}},
         {{5, 0}, {540, 85}}},
        // factor 1170 / 1080 = 1.08333; the screen is 2337.2 canvas units high
        {1170,
         2532,
         {{585, 1157.667f}, {216.667f, 108.333f}},
         {{21.667f, 21.667f}, {1126.667f, 2488.667f}},
         {{32.5f, 2337}, {325, 162.5f}},
         {{10.833f, 0}, {1170, 184.167f}}},
    };
    // The same objects go through all three screen sizes, so the later passes also show that an
    // existing layout follows a change of screen. At 1170 wide the strip's height is 170 x 1.08333
    // = 184.167.
    for (const Case& c : cases) {
        Screen::Set(c.width, c.height, 440);
        engine.RunFrame();
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        ExpectRect(centred->ScreenRect(), c.centred.min, c.centred.size, "centred " + at);
        ExpectRect(inset->ScreenRect(), c.inset.min, c.inset.size, "inset " + at);
        ExpectRect(topLeft->ScreenRect(), c.topLeft.min, c.topLeft.size, "topLeft " + at);
        ExpectRect(strip->ScreenRect(), c.strip.min, c.strip.size, "strip " + at);
    }
}

// A child anchored to its parent's corner follows the parent's Transform offset, scale and
// turn; a parent at scale zero takes its children's area with it.
TEST(Canvas, NestedRectanglesFollowTheirParentsTransform) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    RectTransform* panel =
        MakeRect(canvas->transform(), "panel", {.pivot = {0, 0}, .size = {600, 400}});
    // The panel's upper right corner is at (1140, 1360). The pivot lies 10 in from it, at (1130,
    // 1350), and the size leads back to (1030, 1300).
    RectTransform* corner = MakeRect(panel->transform(), "corner",
                                     {.anchorMin = {1, 1},
                                      .anchorMax = {1, 1},
                                      .pivot = {1, 1},
                                      .pos = {-10, -10},
                                      .size = {100, 50}});
    // An object without a RectTransform fills its parent.
    auto* group = GameObject::Create("group", &panel->transform());
    RectTransform* inGroup =
        MakeRect(group->transform, "inGroup",
                 {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {50, 50}});
    engine.RunFrame();
    ExpectRect(panel->ScreenRect(), {540, 960}, {600, 400}, "panel");
    ExpectRect(corner->ScreenRect(), {1030, 1300}, {100, 50}, "corner");
    ExpectRect(inGroup->ScreenRect(), {540, 960}, {50, 50}, "in group");

    // The position offset is not shrunk by the panel's own scale, so its pivot moves the full 20
    // to x = 560. Lengths inside are halved: the corner's pivot is 5 in from (860, 1160), and its
    // 50 x 25 area starts at (805, 1130).
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    panel->transform().SetLocalPosition({20, 0, 0});
    engine.RunFrame();
    ExpectRect(panel->ScreenRect(), {560, 960}, {300, 200}, "half panel");
    ExpectRect(corner->ScreenRect(), {805, 1130}, {50, 25}, "corner of half panel");

    // A quarter turn about the pivot: the 300 x 200 panel stands 200 wide and 300 high,
    // to the left of its pivot.
    panel->transform().SetLocalEulerAngles({0, 0, 90});
    engine.RunFrame();
    // The turn is counterclockwise: the old width runs up from 960 to 1260 and the old height runs
    // left from 560 to 360.
    ExpectRect(panel->ScreenRect(), {360, 960}, {200, 300}, "turned panel");

    // With the turn undone, the zero scale alone accounts for the empty sizes. The corner keeps
    // its own scale, so its collapse comes from the panel.
    panel->transform().SetLocalEulerAngles({0, 0, 0});
    panel->transform().SetLocalScale({0, 0, 0});
    engine.RunFrame();
    EXPECT_EQ(panel->ScreenRect().size, Vector2(0, 0));
    EXPECT_EQ(corner->ScreenRect().size, Vector2(0, 0));
    EXPECT_TRUE(corner->Placement().IsCollapsed());

    // Not under a canvas: no place on screen.
    auto* loose = GameObject::Create("loose")->AddComponent<RectTransform>();
    EXPECT_FALSE(loose->Placement().onCanvas);
    EXPECT_TRUE(loose->ScreenRect().IsEmpty());
}

// Draw order is depth first in sibling order, lower sortingOrder canvases first; inactive
// and collapsed subtrees are skipped; group opacity multiplies down.
TEST(Canvas, WalkGoesInDrawOrderWithGroupOpacity) {
    Engine engine;
    Canvas* main = MakeCanvas("main");
    RectTransform* a = MakeRect(main->transform(), "a");
    RectTransform* a1 = MakeRect(a->transform(), "a1");
    MakeRect(a1->transform(), "a1x");
    RectTransform* off = MakeRect(a->transform(), "off");
    MakeRect(off->transform(), "offChild");
    RectTransform* shut = MakeRect(main->transform(), "shut");
    MakeRect(shut->transform(), "shutChild");
    RectTransform* c = MakeRect(main->transform(), "c");
    Canvas* under = MakeCanvas("under");
    under->sortingOrder = -1;
    MakeRect(under->transform(), "u");

    a->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* a1Group = a1->gameObject()->AddComponent<CanvasGroup>();
    a1Group->alpha = 0.4f;
    // A skipped subtree includes its root: off and shut are missing from the expected order along
    // with their children.
    off->gameObject()->SetActive(false);
    shut->transform().SetLocalScale({0, 0, 0});
    // A disabled component is reported as null in the node, but its object is still visited, so c
    // appears with its text and without an image.
    c->gameObject()->AddComponent<Image>()->SetEnabled(false);
    c->gameObject()->AddComponent<Text>()->text = "hi";
    engine.RunFrame();

    std::vector<std::string> order;
    std::vector<float> alphas;
    Canvas::WalkAll([&](const CanvasNode& n) {
        order.push_back(n.gameObject->name + ":" + std::to_string(n.depth));
        alphas.push_back(n.alpha);
        if (n.gameObject == c->gameObject()) {
            EXPECT_TRUE(!n.image && n.text && n.text->text == "hi");
        }
    });
    EXPECT_EQ(order, (std::vector<std::string>{"under:0", "u:1", "main:0", "a:1", "a1:2", "a1x:3",
                                               "c:1"}));
    // Index 5 is a1x, which has no group of its own and gets 0.5 x 0.4 = 0.2 from a and a1. Index
    // 6 is c, which lies outside both groups and stays at 1.
    EXPECT_FLOAT_EQ(alphas[5], 0.2f);
    EXPECT_FLOAT_EQ(a1Group->EffectiveAlpha(), 0.2f);
    EXPECT_FLOAT_EQ(alphas[6], 1.0f);
}

// The press at a button's centre clicks it once, at the input step of the frame after the
// press was handed in, before that frame's Updates; the board sees the press too. The
// centre in reference coordinates leads back to the same point on a half-size screen.
TEST(Button, APressAtItsCentreClicksItOnceBeforeTheFramesUpdates) {
    Journal journal;
    Engine engine;
    Screen::Set(540, 960, 220);
    Canvas* canvas = MakeCanvas();
    canvas->gameObject()->AddComponent<PressWatcher>()->journal = &journal;
    Button* ok = MakeButton(canvas->transform(), "ok", journal,
                            {.anchorMin = {0, 1},
                             .anchorMax = {0, 1},
                             .pivot = {0, 1},
                             .pos = {100, -200},
                             .size = {200, 100}});
    engine.RunFrame();

    // The centre is 200 from the left and 200 + 50 = 250 from the top; reference y goes down,
    // screen y goes up. At half size that gives x = 200 / 2 = 100 and y = 960 - 250 / 2 = 835.
    const Vector2 reference = *ok->CenterOnReference();
    EXPECT_NEAR(reference.x, 200, 1e-3f);
    EXPECT_NEAR(reference.y, 250, 1e-3f);
    const Vector2 screen = Canvas::ReferenceToScreenPoint(reference);
    EXPECT_NEAR(screen.x, 100, 1e-3f);
    EXPECT_NEAR(screen.y, 835, 1e-3f);
    EXPECT_EQ(UIInput::HitTest(screen), ok);

    // Frame 1 has already run, so the press is taken in frame 2. Frames 3 and 4 are there so that
    // a repeated click would add an entry and fail the comparison.
    Input::InjectPress(screen);
    engine.RunFrames(3);
    EXPECT_EQ(journal.Joined(), "ok@2 board@2");
}

// Every way of switching a button off leaves the press to the board alone, as does a
// press beside the button.
TEST(Button, APressOnAButtonThatIsOffOrAwayFromItClicksNothing) {
    struct Case {
        const char* name;
        void (*apply)(Button& b, Vector2& at);
        const char* expected;
        // What IsUsable returns after the change. It stays true at scale zero, where the button
        // merely has no area to hit, and when only the press point moves.
        bool usable = true;
    };
    // The button is 200 wide, so at canvas factor 1 its edge is 100 from the centre: an offset of
    // 99 hits and 101 misses.
    const Case cases[] = {
        {"usable", [](Button&, Vector2&) {}, "b@2 board@2"},
        {"scale zero",
         [](Button& b, Vector2&) {
             b.transform().SetLocalScale({0, 0, 0});
         },
         "board@2"},
        {"parent at scale zero",
         [](Button& b, Vector2&) {
             b.transform().Parent()->SetLocalScale({0, 0, 0});
         },
         "board@2"},
        {"inactive", [](Button& b, Vector2&) { b.gameObject()->SetActive(false); }, "board@2",
         false},
        {"parent inactive",
         [](Button& b, Vector2&) { b.transform().Parent()->gameObject()->SetActive(false); },
         "board@2", false},
        {"disabled", [](Button& b, Vector2&) { b.SetEnabled(false); }, "board@2", false},
        {"not interactable", [](Button& b, Vector2&) { b.interactable = false; }, "board@2", false},
        {"beside it", [](Button&, Vector2& at) { at.x += 101; }, "board@2"},
        {"just inside its edge", [](Button&, Vector2& at) { at.x += 99; }, "b@2 board@2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        Engine engine;
        Canvas* canvas = MakeCanvas();
        canvas->gameObject()->AddComponent<PressWatcher>()->journal = &journal;
        RectTransform* panel = MakeRect(canvas->transform(), "panel", {.size = {600, 600}});
        Button* b = MakeButton(panel->transform(), "b", journal, {.size = {200, 80}});
        engine.RunFrame();
        // Taken before the change, so the press goes to where the button was. No frame runs
        // between the change and the press, so the change has to count by the very next input
        // step.
        Vector2 at = *b->CenterOnScreen();
        c.apply(*b, at);
        EXPECT_EQ(b->IsUsable(), c.usable);
        Input::InjectPress(at);
        engine.RunFrames(2);
        EXPECT_EQ(journal.Joined(), c.expected);
    }
}

// Of overlapping buttons only the top-most usable one is clicked.
TEST(Button, OverlappingButtonsOnlyTheTopMostUsableOneIsClicked) {
    struct Case {
        const char* name;
        // Builds the objects of one case. Rectangles sit at the canvas centre, where the press
        // lands, unless a pos moves them.
        void (*build)(Journal& j);
        const char* expected;
    };
    const Case cases[] = {
        {"later sibling",
         [](Journal& j) {
             Canvas* c = MakeCanvas();
             MakeButton(c->transform(), "first", j);
             MakeButton(c->transform(), "second", j);
         },
         "second"},
        {"child over parent",
         [](Journal& j) {
             Canvas* c = MakeCanvas();
             Button* parent = MakeButton(c->transform(), "parent", j, {.size = {400, 400}});
             MakeButton(parent->transform(), "child", j);
             // Comes last in draw order but spans x from 790 to 890, so the press at 540 misses it
             // and the child is the top-most button under the point.
             MakeButton(c->transform(), "beside", j, {.pos = {300, 0}});
         },
         "child"},
        {"higher sorting order",
         [](Journal& j) {
             Canvas* top = MakeCanvas("top");
             top->sortingOrder = 1;
             MakeButton(top->transform(), "onTop", j);
             // Made after onTop and left at the default sorting order, so going by creation order
             // would wrongly pick this one.
             MakeButton(MakeCanvas("low")->transform(), "madeLater", j);
         },
         "onTop"},
        {"top one not interactable",
         [](Journal& j) {
             Canvas* c = MakeCanvas();
             MakeButton(c->transform(), "under", j);
             MakeButton(c->transform(), "over", j)->interactable = false;
         },
         "under"},
        {"shielded by a raycast image",
         [](Journal& j) {
             Canvas* c = MakeCanvas();
             MakeButton(c->transform(), "under", j);
             // A later sibling over the whole canvas. With raycastTarget set, the image takes the
             // press although it has no click handler, so the button below gets nothing.
             MakeRect(c->transform(), "cover",
                      {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}})
                 ->gameObject()
                 ->AddComponent<Image>()
                 ->raycastTarget = true;
         },
         ""},
        {"plain image lets it through",
         [](Journal& j) {
             Canvas* c = MakeCanvas();
             MakeButton(c->transform(), "under", j);
             MakeRect(c->transform(), "cover",
                      {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}})
                 ->gameObject()
                 ->AddComponent<Image>();
         },
         "under"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        Engine engine;
        c.build(journal);
        engine.RunFrame();
        Input::InjectPress({540, 960});
        engine.RunFrames(2);
        std::string clicked = journal.Joined();
        // Keeps the name only: "second@2" becomes "second". With an empty journal find gives npos,
        // and substr returns the empty string.
        clicked = clicked.substr(0, clicked.find('@'));
        EXPECT_EQ(clicked, c.expected);
        // The name above comes from the first entry alone; the count catches a second button
        // clicked by the same press.
        EXPECT_EQ(journal.lines.size(), std::string(c.expected).empty() ? 0u : 1u);
    }
}

namespace {
// Binds a protected virtual operation in the base, as the level end screens do.
class ScreenBase : public Component {
public:
    Ref<Button> button;
    void Start() override { pressed = button->onClick.Subscribe<&ScreenBase::OnPressed>(this); }
    Subscription pressed;

protected:
    virtual void OnPressed() = 0;
};

class Screen1 : public ScreenBase {
public:
    int presses = 0;

protected:
    void OnPressed() override { ++presses; }
};
}  // namespace

// Each subscription lasts as long as its handle, and a change made during a click counts from
// the next click on; a handler may destroy its button, and the handles that outlive it are
// harmless.
TEST(Button, SubscriptionsChangeFromTheNextClickOn) {
    Journal journal;
    Engine engine;
    Canvas* canvas = MakeCanvas();
    Button* b = MakeRect(canvas->transform(), "b")->gameObject()->AddComponent<Button>();
    auto* screen = GameObject::Create("screen")->AddComponent<Screen1>();
    screen->button = b;
    Subscription late;
    Subscription first = b->onClick.Subscribe([&] {
        journal.Add("first");
        if (!late.IsActive()) late = b->onClick.Subscribe([&] { journal.Add("late"); });
    });
    auto press = [&] {
        Input::InjectPress({540, 960});
        engine.RunFrame();
    };
    engine.RunFrame();  // Start subscribes the screen
    press();
    EXPECT_EQ(journal.Joined(), "first");
    EXPECT_EQ(screen->presses, 1);

    first.Remove();
    press();
    EXPECT_EQ(journal.Joined(), "first late");
    EXPECT_EQ(screen->presses, 2);

    screen->pressed.Remove();
    EXPECT_EQ(b->onClick.SubscriberCount(), 1);
    late.Remove();
    const Subscription destroyer = b->onClick.Subscribe([&] {
        journal.Add("destroyer");
        World::DestroyImmediate(b->gameObject());
    });
    const Subscription after = b->onClick.Subscribe([&] { journal.Add("after"); });
    press();
    EXPECT_EQ(journal.Joined(), "first late destroyer after");
    EXPECT_EQ(screen->presses, 2);
    press();  // nothing left to click
    EXPECT_EQ(journal.lines.size(), 4u);
}
