// The canvases as the backends receive them: the quads and glyphs CanvasPainter lists, read
// back from the null backend, with no GL.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BakedFont.h"  // made with the game's font atlas by the build (tools/bake)
#include "Platform/App/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Screen.h"
#include "Platform/Render/NullRenderBackend.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/CanvasPainter.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectMask.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UIInput.h"

namespace {
constexpr int W = 540, H = 960;  // half the reference: half a pixel a canvas unit

GameObject* Box(Transform& parent, const char* name, Vector2 position, Vector2 size) {
    auto* rt = GameObject::Create(name, &parent)->AddComponent<RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt->gameObject();
}
Image* AddImage(GameObject* obj, glm::vec4 color, QuadShape shape = QuadShape::Rect) {
    auto* image = obj->AddComponent<Image>();
    image->color = color;
    image->shape = shape;
    return image;
}
Text* AddText(GameObject* obj, const std::string& text, float size,
              TextAlignment alignment = TextAlignment::MiddleCenter) {
    auto* t = obj->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = alignment;
    return t;
}
Rect ScreenRect(const GameObject* obj) {
    return obj->GetComponent<RectTransform>()->ScreenRect();
}
std::vector<UIQuad> Glyphs(const std::vector<UIQuad>& quads) {
    std::vector<UIQuad> out;
    for (const UIQuad& q : quads)
        if (q.shape == QuadShape::Glyph) out.push_back(q);
    return out;
}
// The smallest screen rectangle around the quads.
Rect Bounds(const std::vector<UIQuad>& quads) {
    Vector2 lo(1e9f), hi(-1e9f);
    for (const UIQuad& q : quads)
        for (Vector2 c : q.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    return {lo, hi - lo};
}
}  // namespace

class CanvasPainterTest : public ::testing::Test {
protected:
    // One backend and one font for the suite.
    static inline std::unique_ptr<NullRenderBackend> s_backend;
    static inline std::string s_error;

    static void SetUpTestSuite() {
        s_backend = std::make_unique<NullRenderBackend>();
        const CheckedFile font{
            THREADLOCK_SHIPPED_ASSETS "/Fonts/" + std::string(baked_font::FileName),
            baked_font::Bytes, baked_font::Crc32};
        if (!s_backend->Init({.font = font}, s_error))
            s_backend.reset();
        else
            s_backend->AddPainter(&CanvasPainter::Paint);
    }
    static void TearDownTestSuite() { s_backend.reset(); }
    void SetUp() override {
        ASSERT_TRUE(s_backend) << s_error;
        Screen::Set(W, H, 220);
        root = &GameObject::Create("Canvas")->transform;
        root->gameObject()->AddComponent<Canvas>();
    }
    const std::vector<UIQuad>& Paint() {
        s_backend->NewFrame(W, H);
        s_backend->Render();
        return s_backend->Interface().Quads();
    }

    Engine engine;
    Transform* root = nullptr;
};

// Each image is one quad of its shape where its rectangle stands, in its colour times the
// group opacity, each text a glyph a drawn character inside its rectangle, all in draw order;
// a rounded image takes the default corners, kept to half its shorter side.
TEST_F(CanvasPainterTest, ImagesAreQuadsOfTheirShapeAndTextsGlyphsInDrawOrder) {
    GameObject* panel = Box(*root, "Panel", {0, 0}, {600, 400});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    AddImage(panel, {0.1f, 0.2f, 0.3f, 0.8f}, QuadShape::Rounded);
    AddImage(Box(panel->transform, "Coin", {-200, 0}, {100, 100}), {1, 0.7f, 0.1f, 1},
             QuadShape::RaisedCircle);
    AddImage(Box(panel->transform, "Pill", {200, 0}, {80, 40}), {1, 1, 1, 1}, QuadShape::Rounded)
        ->cornerRadius = 100;
    GameObject* label = Box(panel->transform, "Label", {0, 100}, {400, 100});
    AddText(label, "Go 1", 60);

    const std::vector<UIQuad>& quads = Paint();
    ASSERT_EQ(quads.size(), 6u);  // three images, then "G", "o", "1": a space draws nothing
    const UIQuad& back = quads[0];
    EXPECT_EQ(back.shape, QuadShape::Rounded);
    EXPECT_EQ(back.color, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    const Vector2 expected[4] = {{120, 380}, {420, 380}, {420, 580}, {120, 580}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back.corners[i], expected[i]) << i;
    EXPECT_EQ(back.halfSize, Vector2(150, 100));
    EXPECT_EQ(back.radius, CanvasPainter::DefaultCornerRadius * 0.5f);
    EXPECT_EQ(back.clip, (Rect{{0, 0}, {W, H}}));
    EXPECT_EQ(quads[1].shape, QuadShape::RaisedCircle);
    EXPECT_EQ(quads[1].color.a, 0.5f);
    EXPECT_EQ(quads[2].radius, 10.0f) << "20 units, half the pill's height";

    const std::vector<UIQuad> glyphs = Glyphs(quads);
    ASSERT_EQ(glyphs.size(), 3u);
    const Rect box = ScreenRect(label);
    float lastX = -1;
    for (const UIQuad& g : glyphs) {
        EXPECT_EQ(g.color, glm::vec4(1, 1, 1, 0.5f));
        const Rect r = Bounds({g});
        EXPECT_TRUE(box.Contains(r)) << r.min.x << ", " << r.min.y;
        EXPECT_GT(r.min.x, lastX) << "left to right";
        lastX = r.min.x;
        EXPECT_LT(g.uvMin.x, g.uvMax.x);
        EXPECT_LT(g.uvMin.y, g.uvMax.y);
    }
}

// A button that can't be pressed now, switched off or not interactable, is listed faded with
// its label; what follows it is not, and usable again it is listed as before.
TEST_F(CanvasPainterTest, AButtonThatCannotBePressedIsListedFadedWithAllOnIt) {
    GameObject* go = Box(*root, "Go", {0, 0}, {600, 200});
    AddImage(go, {0, 1, 0, 1}, QuadShape::Rounded);
    auto* button = go->AddComponent<Button>();
    AddText(Box(go->transform, "Label", {0, 0}, {600, 200}), "Go", 90);
    AddImage(Box(*root, "After", {0, -300}, {100, 100}), {1, 0, 0, 1});
    auto alphas = [&] {
        std::vector<float> out;
        for (const UIQuad& q : Paint()) out.push_back(q.color.a);
        return out;
    };
    const std::vector<float> live = alphas();
    ASSERT_EQ(live, (std::vector<float>{1, 1, 1, 1}));
    const float faded = CanvasPainter::UnusableButtonAlpha;
    for (bool off : {false, true}) {
        SCOPED_TRACE(off ? "switched off" : "not interactable");
        if (off)
            button->SetEnabled(false);
        else
            button->interactable = false;
        EXPECT_EQ(alphas(), (std::vector<float>{faded, faded, faded, 1}));
        button->SetEnabled(true);
        button->interactable = true;
        EXPECT_EQ(alphas(), live);
    }
}

// Texts sit where their alignment puts them in their rectangle; nothing under a scale of zero
// or a group opacity of zero is listed, and the same panel at scale one is.
TEST_F(CanvasPainterTest, TextsFollowTheirAlignmentAndNothingUnseenIsListed) {
    GameObject* left = Box(*root, "Left", {0, 300}, {900, 100});
    AddText(left, "Hi", 60, TextAlignment::MiddleLeft);
    GameObject* right = Box(*root, "Right", {0, 100}, {900, 100});
    AddText(right, "Hi", 60, TextAlignment::MiddleRight);
    const std::vector<UIQuad> glyphs = Glyphs(Paint());
    ASSERT_EQ(glyphs.size(), 4u);
    const Rect l = Bounds({glyphs[0], glyphs[1]}), r = Bounds({glyphs[2], glyphs[3]});
    const Rect box = ScreenRect(left);
    EXPECT_NEAR(l.min.x, box.min.x, 4);
    EXPECT_NEAR(r.Max().x, box.Max().x, 4);
    EXPECT_NEAR(l.Center().y, box.Center().y, 6);
    EXPECT_NEAR(r.size.x, l.size.x, 0.01f);

    GameObject* closed = Box(*root, "Closed", {0, -400}, {600, 400});
    AddImage(Box(closed->transform, "Panel", {0, 0}, {600, 400}), {1, 0, 0, 1});
    auto* group = closed->AddComponent<CanvasGroup>();
    for (auto hide : {+[](GameObject*o, CanvasGroup*) {
                          o->transform.SetLocalScale({0, 0, 0});
                      },
                      +[](GameObject*, CanvasGroup*g) { g->alpha = 0; }}) {
        hide(closed, group);
        EXPECT_EQ(Paint().size(), 4u);
        closed->transform.SetLocalScale({1, 1, 1});
        group->alpha = 1;
        EXPECT_EQ(Paint().size(), 5u);
    }
}

// What is under a RectMask carries the mask's rectangle as its clip (masks inside masks: what
// they have in common), and a press outside it reaches none of its buttons; the mask's own
// image, and everything once the mask is switched off, is clipped to the frame only.
TEST_F(CanvasPainterTest, WhatAMaskHoldsIsClippedToItOnScreenAndForPresses) {
    GameObject* outer = Box(*root, "Outer", {0, 0}, {400, 200});
    auto* mask = outer->AddComponent<RectMask>();
    AddImage(outer, {0, 0, 1, 1});
    GameObject* strip = Box(outer->transform, "Strip", {0, 0}, {800, 100});
    AddImage(strip, {1, 1, 1, 1});
    auto* button = strip->AddComponent<Button>();
    GameObject* inner = Box(outer->transform, "Inner", {200, 0}, {200, 400});
    inner->AddComponent<RectMask>();
    AddImage(Box(inner->transform, "Deep", {0, 0}, {1000, 1000}), {0, 1, 0, 1});

    const Rect frame{{0, 0}, {W, H}}, outerRect = ScreenRect(outer);
    std::vector<UIQuad> quads = Paint();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].clip, frame);
    EXPECT_EQ(quads[1].clip, outerRect);
    EXPECT_EQ(quads[2].clip, outerRect.Intersect(ScreenRect(inner)));
    EXPECT_EQ(quads[2].clip, (Rect{{320, 430}, {50, 100}}));

    const Vector2 inside = outerRect.Center(), outside = {outerRect.Max().x + 40, inside.y};
    ASSERT_TRUE(ScreenRect(strip).Contains(outside));
    EXPECT_EQ(UIInput::HitTest(inside), button);
    EXPECT_EQ(UIInput::HitTest(outside), nullptr);

    mask->SetEnabled(false);
    quads = Paint();
    EXPECT_EQ(quads[1].clip, frame);
    EXPECT_EQ(quads[2].clip, ScreenRect(inner));
    EXPECT_EQ(UIInput::HitTest(outside), button);
}
