/*
 * Computes where a user-interface object stands on screen. A placement is a rectangle in the
 * object's own units, with the pivot at the origin for a child, plus a matrix from those units to
 * screen pixels. Child derives one placement from its parent's, and Of chains Child from the
 * outermost canvas down to the object; the remaining methods map corners, centre or a pressed
 * point through the matrix.
 */
#include "Platform/UI/UIPlacement.h"

#include <algorithm>
#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectTransform.h"

namespace {
// The area scale of the upper 2 x 2 part; zero means the matrix flattens everything and has no
// inverse.
float Determinant2(const glm::mat3& m) {
    return m[0][0] * m[1][1] - m[1][0] * m[0][1];
}

Vector2 Apply(const glm::mat3& m, Vector2 p) {
    glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}
}  // namespace

UIPlacement UIPlacement::Child(const GameObject& child) const {
    // Without a RectTransform an object fills its parent (a grouping node).
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, anchoredPosition{0, 0},
        sizeDelta{0, 0};
    if (const auto* rt = child.GetComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        anchoredPosition = rt->anchoredPosition;
        sizeDelta = rt->sizeDelta;
    }
    // The anchors' span in the parent's units. In a 1080 wide parent at 0, anchors 0 and 1 with a
    // size delta of -40 give a width of 1040.
    const Vector2 lo = local.min + anchorMin * local.size;
    const Vector2 hi = local.min + anchorMax * local.size;
    // A rectangle squeezed past zero by its size delta is empty, not turned inside out.
    const Vector2 size = glm::max(hi - lo + sizeDelta, Vector2(0, 0));
    const Transform& t = child.transform;
    const Vector3 offset = t.LocalPosition();
    // The pivot rests at its own fraction of the anchors' span, then the anchored position and the
    // transform's local offset both shift it.
    const Vector2 pivotInParent =
        lo + (hi - lo) * pivot + anchoredPosition + Vector2(offset.x, offset.y);

    // Turn and scale about the pivot, seen straight down the z axis.
    const glm::mat3 turn = glm::mat3_cast(t.LocalRotation());
    const Vector3 scale = t.LocalScale();
    glm::mat3 own(1.0f);
    own[0] = glm::vec3(turn[0][0] * scale.x, turn[0][1] * scale.x, 0.0f);
    own[1] = glm::vec3(turn[1][0] * scale.y, turn[1][1] * scale.y, 0.0f);
    own[2] = glm::vec3(pivotInParent, 1.0f);

    UIPlacement out;
    // Puts the origin on the pivot, so the turn and scale in the matrix leave the pivot in place.
    // A 100 x 100 rectangle with pivot 0.5 starts at (-50, -50).
    out.local = {-size * pivot, size};
    // The parent's matrix stands on the left: a point goes first into the parent's units, then to
    // the screen.
    out.toScreen = toScreen * own;
    out.onCanvas = onCanvas;
    return out;
}

UIPlacement UIPlacement::Of(const GameObject& obj) {
    // The chain from obj up to the outermost Canvas: an inner canvas is part of its tree.
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    size_t canvasAt = 0;
    for (const Transform* t = &obj.transform; t; t = t->Parent()) {
        chain.push_back(t->gameObject());
        if (const auto* c = t->gameObject()->GetComponent<Canvas>()) {
            // Overwritten by each canvas met on the way up, so the outermost one remains.
            canvas = c;
            canvasAt = chain.size() - 1;
        }
    }
    if (!canvas) {
        UIPlacement none;
        // A zero matrix makes IsCollapsed true and ScreenRect zero-sized.
        none.toScreen = glm::mat3(0.0f);
        return none;
    }
    UIPlacement p = canvas->RootPlacement();
    // Goes down from the object just below the canvas to obj at index 0; when obj is the canvas
    // itself, no step runs.
    for (size_t i = canvasAt; i-- > 0;) p = p.Child(*chain[i]);
    return p;
}

bool UIPlacement::IsCollapsed() const {
    return Determinant2(toScreen) == 0.0f;
}

Rect UIPlacement::ScreenRect() const {
    // All four corners are needed because a turned rectangle is reported by its upright bounds: a
    // 100 pixel square turned 45 degrees gives about 141 x 141.
    const Vector2 corners[4] = {
        Apply(toScreen, local.min),
        Apply(toScreen, {local.min.x + local.size.x, local.min.y}),
        Apply(toScreen, {local.min.x, local.min.y + local.size.y}),
        Apply(toScreen, local.Max()),
    };
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo, hi - lo};
}

Vector2 UIPlacement::ScreenCenter() const {
    return Apply(toScreen, local.Center());
}

bool UIPlacement::Contains(Vector2 screenPoint) const {
    // The collapse test must come before the inverse, which does not exist for a zero determinant.
    if (!onCanvas || local.IsEmpty() || IsCollapsed()) return false;
    // Testing in the rectangle's own units follows its turn exactly, where ScreenRect would also
    // take in the empty corners.
    return local.Contains(Apply(glm::inverse(toScreen), screenPoint));
}
