// The interface's draw list on its own: what it keeps, and what a cover hides.
#include <gtest/gtest.h>

#include <functional>

#include "Platform/Render/UIDrawList.h"

namespace {
constexpr int W = 540, H = 960;
}

// Nothing is kept of what can't be seen, and a clip never reaches past the frame.
TEST(UIDrawList, KeepsWhatCanBeSeenWithinTheFrameAndItsClip) {
    UIDrawList list;
    list.Begin(W, H, nullptr);
    list.AddRect({{10, 10}, {0, 50}}, {1, 1, 1, 1});
    list.AddRect({{10, 10}, {50, 50}}, {1, 1, 1, 0});
    list.AddText("no font", {{0, 0}, {W, H}}, 40, {1, 1, 1, 1});
    EXPECT_TRUE(list.Quads().empty());
    list.SetClip({{-100, 500}, {300, 1000}});
    list.AddRect({{10, 10}, {50, 50}}, {1, 1, 1, 1}, 8);
    list.ClearClip();
    list.AddRect({{10, 10}, {50, 50}}, {1, 1, 1, 1});
    ASSERT_EQ(list.Quads().size(), 2u);
    EXPECT_EQ(list.Quads()[0].clip, (Rect{{0, 500}, {200, 460}}));
    EXPECT_EQ(list.Quads()[0].shape, QuadShape::Rounded);
    EXPECT_EQ(list.Quads()[1].clip, list.Frame());
    EXPECT_EQ(list.Quads()[1].shape, QuadShape::Rect);
    list.Begin(W, H, nullptr);
    EXPECT_TRUE(list.Quads().empty());
}

// The last opaque plain rectangle over the whole frame drops every quad before it and hides
// the scene; one that lets anything through (translucent, rounded, short of the frame,
// clipped, turned) hides nothing.
TEST(UIDrawList, AnOpaqueRectangleOverTheWholeFrameDropsWhatItHides) {
    const glm::vec4 opaque{0.1f, 0.1f, 0.2f, 1};
    const Rect whole{{-1, -1}, {W + 2, H + 2}};
    const struct {
        const char* what;
        std::function<void(UIDrawList&)> cover;
        bool hides;
    } cases[] = {
        {"opaque, the frame's size",
         [&](UIDrawList& l) {
             l.AddRect({{0, 0}, {W, H}}, opaque);
         },
         true},
        {"opaque, past the frame", [&](UIDrawList& l) { l.AddRect(whole, opaque); }, true},
        {"translucent",
         [&](UIDrawList& l) {
             l.AddRect(whole, {0.1f, 0.1f, 0.2f, 0.99f});
         },
         false},
        {"rounded", [&](UIDrawList& l) { l.AddRect(whole, opaque, 4); }, false},
        {"short of the frame",
         [&](UIDrawList& l) {
             l.AddRect({{0, 1}, {W, H}}, opaque);
         },
         false},
        {"clipped",
         [&](UIDrawList& l) {
             l.SetClip({{0, 0}, {W, H - 10}});
             l.AddRect(whole, opaque);
             l.ClearClip();
         },
         false},
        {"turned a quarter",
         [&](UIDrawList& l) {
             // Its bounds cover the frame; a turned quad is not taken for a cover.
             const glm::mat3 turn(0, 1, 0, -1, 0, 0, W, 0, 1);
             l.AddQuad(turn, {{0, 0}, {H, W}}, opaque);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UIDrawList list;
        list.Begin(W, H, nullptr);
        list.AddRect({{40, 40}, {100, 100}}, {1, 0, 0, 1});
        c.cover(list);
        list.AddRect({{100, 300}, {300, 200}}, {0.9f, 0.9f, 0.9f, 1}, 16);  // a card on it
        const size_t before = list.Quads().size();
        EXPECT_EQ(list.DropCovered(), c.hides);
        ASSERT_EQ(list.Quads().size(), c.hides ? 2u : before);
        EXPECT_EQ(list.Quads().back().color, glm::vec4(0.9f, 0.9f, 0.9f, 1));
    }
}
