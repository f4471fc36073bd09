#pragma once
// The interface as every backend receives it: quads in the order they are drawn, in screen
// pixels (origin bottom left), over the 3D scene.
//
// A quad is a rectangle, turned or squeezed as its widget is (its four corners on screen),
// drawn as one shape in one colour: a plain or rounded rectangle, a circle, a raised circle
// (a darker rim and a glint, as struck metal), a downward arrow, or a glyph of the font atlas
// (its texture rectangle). Each carries the clip it is drawn within. What is drawn where and
// how it looks is settled before the list (CanvasPainter for the canvases, the drivers'
// overlays for theirs): a backend only draws it, so equal lists draw equal pictures, and a
// test reads what the interface shows without any GL (NullRenderBackend keeps the last list).
//
// Filling: Begin, then the painters add quads and texts in draw order (RenderBackend's
// AddPainter); texts are laid out by the font given to Begin (none: texts add nothing). A
// quad with no area or no opacity is not added.

#include <cstdint>
#include <string_view>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Core/Rect.h"
#include "Platform/Render/TextAlignment.h"

class FontAtlas;

// The shapes a quad is drawn as; the values are the interface shader's.
enum class QuadShape : uint32_t {
    Rect = 0,
    Rounded = 1,
    Circle = 2,
    Arrow = 3,  // a triangle pointing down, its base along the top edge
    Glyph = 4,
    RaisedCircle = 5,
};

struct UIQuad {
    // The corners on screen: the rectangle's own lower left, lower right, upper right and
    // upper left, in that order.
    Vector2 corners[4];
    // Half the width and height in pixels along its own sides: where a shape's edge falls.
    Vector2 halfSize{0, 0};
    // The corners' radius of a Rounded quad, in pixels.
    float radius = 0;
    QuadShape shape = QuadShape::Rect;
    // Linear RGBA, not premultiplied.
    glm::vec4 color{1, 1, 1, 1};
    // A Glyph's rectangle in the font atlas, 0..1; uvMin.y is its top edge.
    Vector2 uvMin{0, 0}, uvMax{0, 0};
    // Screen pixels outside which nothing of it is drawn.
    Rect clip;

    bool operator==(const UIQuad&) const = default;
};
// Words only, so a list compares as its bytes (RenderChanged).
static_assert(sizeof(UIQuad) == 24 * sizeof(uint32_t));

class UIDrawList {
public:
    // Empties the list for a frame of width x height pixels, whose texts font lays out; the
    // clip is the whole frame.
    void Begin(int width, int height, const FontAtlas* font);

    // A rectangle in its own units, mapped to the screen by toScreen (units to pixels, as
    // UIPlacement's), drawn as shape; radius is a Rounded quad's, in the same units.
    void AddQuad(const glm::mat3& toScreen, const Rect& local, glm::vec4 color,
                 QuadShape shape = QuadShape::Rect, float radius = 0);
    // A rectangle in screen pixels, with rounded corners when cornerRadiusPx > 0.
    void AddRect(const Rect& screen, glm::vec4 color, float cornerRadiusPx = 0);
    // A text set in a rectangle of its own units at size (a line's height in those units),
    // one Glyph quad a drawn character; the font's layout rules (FontAtlas.h) apply.
    void AddText(const glm::mat3& toScreen, std::string_view text, const Rect& local, float size,
                 glm::vec4 color, TextAlignment alignment = TextAlignment::MiddleCenter);
    // The same in screen pixels.
    void AddText(std::string_view text, const Rect& screen, float sizePx, glm::vec4 color,
                 TextAlignment alignment = TextAlignment::MiddleCenter);

    // What is added from now on is drawn only inside clip (screen pixels) and the frame.
    void SetClip(const Rect& clip);
    // Back to the whole frame.
    void ClearClip() { SetClip(Frame()); }

    // Drops what the last opaque plain rectangle over the whole frame hides: every quad
    // before it. True when there is one, and then the scene under it is hidden too.
    bool DropCovered();

    const std::vector<UIQuad>& Quads() const { return _quads; }
    Rect Frame() const {
        return {{0, 0}, {static_cast<float>(_width), static_cast<float>(_height)}};
    }

private:
    void Push(const glm::mat3& toScreen, const Rect& local, glm::vec4 color, QuadShape shape,
              float radius, Vector2 uvMin, Vector2 uvMax);

    std::vector<UIQuad> _quads;
    const FontAtlas* _font = nullptr;
    int _width = 1, _height = 1;
    Rect _clip;
};
