/*
 * Adapts widget fields to the Vector3 that AnimatedProperty carries: the getters fill unused
 * components with zero and the setters ignore them.
 */
#include "Platform/UI/UIProperties.h"

#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/RectTransform.h"

namespace {
// The cast is unchecked, so Alpha must only be used on a CanvasGroup.
CanvasGroup& Group(Object& o) {
    return static_cast<CanvasGroup&>(o);
}
RectTransform& RectOf(Object& o) {
    return static_cast<RectTransform&>(o);
}
}  // namespace

namespace UIProperties {
const AnimatedProperty Alpha{"alpha", [](Object& o) { return Vector3(Group(o).alpha, 0.0f, 0.0f); },
                             [](Object& o, const Vector3& v) { Group(o).alpha = v.x; }};
const AnimatedProperty AnchoredPosition{
    "anchoredPosition",
    [](Object& o) {
        const Vector2 p = RectOf(o).anchoredPosition;
        return Vector3(p.x, p.y, 0.0f);
    },
    [](Object& o, const Vector3& v) { RectOf(o).anchoredPosition = Vector2(v.x, v.y); }};
// Writes x alone, so y keeps whatever another animation or the layout gives it.
const AnimatedProperty AnchoredPositionX{
    "anchoredPosition.x",
    [](Object& o) { return Vector3(RectOf(o).anchoredPosition.x, 0.0f, 0.0f); },
    [](Object& o, const Vector3& v) { RectOf(o).anchoredPosition.x = v.x; }};
}  // namespace UIProperties
