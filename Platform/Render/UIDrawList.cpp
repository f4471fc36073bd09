/*
 * Turns rectangles and laid-out text into screen quads kept in draw order. AddQuad and AddText
 * leave out what can't show, then Push maps the corners and stamps the current clip on the quad.
 * Begin comes first in a frame, since it sets the size and font the rest read; DropCovered belongs
 * after the painting, once the last cover is in the list.
 */
#include "Platform/Render/UIDrawList.h"

#include "Platform/Render/FontAtlas.h"

void UIDrawList::Begin(int width, int height, const FontAtlas* font) {
    _quads.clear();
    _font = font;
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
    // Frame() reads the size just stored, so this comes after it; a 0 x 0 frame gets a 1 x 1 clip.
    _clip = Frame();
}

void UIDrawList::AddQuad(const glm::mat3& toScreen, const Rect& local, glm::vec4 color,
                         QuadShape shape, float radius) {
    if (local.IsEmpty() || color.a <= 0) return;
    Push(toScreen, local, color, shape, radius, {0, 0}, {0, 0});
}

void UIDrawList::Push(const glm::mat3& toScreen, const Rect& local, glm::vec4 color,
                      QuadShape shape, float radius, Vector2 uvMin, Vector2 uvMax) {
    // Pixels per unit along each of the widget's axes, for the shapes' edges.
    const float sx = glm::length(Vector2(toScreen[0])), sy = glm::length(Vector2(toScreen[1]));
    UIQuad q;
    const Vector2 corners[4] = {
        local.min, {local.Max().x, local.min.y}, local.Max(), {local.min.x, local.Max().y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 s = toScreen * glm::vec3(corners[i], 1);
        q.corners[i] = {s.x, s.y};
    }
    // At 2 pixels per unit, a width of 10 gives a half width of 10 pixels.
    q.halfSize = {local.size.x * 0.5f * sx, local.size.y * 0.5f * sy};
    // The smaller scale is used when the axes differ: radius 4 at scales 2 and 3 becomes 8 pixels.
    q.radius = radius * std::min(sx, sy);
    q.shape = shape;
    q.color = color;
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    // A copy, so a later SetClip leaves quads already added alone.
    q.clip = _clip;
    _quads.push_back(q);
}

void UIDrawList::AddRect(const Rect& screen, glm::vec4 color, float cornerRadiusPx) {
    AddQuad(glm::mat3(1.0f), screen, color,
            cornerRadiusPx > 0 ? QuadShape::Rounded : QuadShape::Rect, cornerRadiusPx);
}

void UIDrawList::AddText(const glm::mat3& toScreen, std::string_view text, const Rect& local,
                         float size, glm::vec4 color, TextAlignment alignment) {
    if (text.empty() || color.a <= 0 || !_font || !_font->Loaded()) return;
    for (const auto& g : _font->Layout(text, local, size, alignment)) {
        const Rect box{g.min, g.max - g.min};
        // Push doesn't test for area, so it is done here.
        if (!box.IsEmpty()) Push(toScreen, box, color, QuadShape::Glyph, 0, g.uvMin, g.uvMax);
    }
}

void UIDrawList::AddText(std::string_view text, const Rect& screen, float sizePx, glm::vec4 color,
                         TextAlignment alignment) {
    AddText(glm::mat3(1.0f), text, screen, sizePx, color, alignment);
}

void UIDrawList::SetClip(const Rect& clip) {
    // Replaces the earlier clip rather than narrowing it, so a nested clip must be intersected by
    // the caller.
    _clip = clip.Intersect(Frame());
}

bool UIDrawList::DropCovered() {
    // The last such quad hides everything before it, so what moves under a full-screen panel
    // costs nothing and never counts as a change. A turned or clipped quad covers less than
    // its bounds, and is not taken for a cover.
    const Rect frame = Frame();
    for (size_t i = _quads.size(); i-- > 0;) {
        const UIQuad& q = _quads[i];
        if (q.shape != QuadShape::Rect || q.color.a < 1 || !q.clip.Contains(frame)) continue;
        const Vector2 lo = q.corners[0], hi = q.corners[2];
        const bool upright =
            q.corners[1] == Vector2(hi.x, lo.y) && q.corners[3] == Vector2(lo.x, hi.y);
        if (!upright || !Rect{lo, hi - lo}.Contains(frame)) continue;
        // The cover itself stays, now at index 0.
        _quads.erase(_quads.begin(), _quads.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}
