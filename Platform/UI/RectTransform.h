#pragma once
// The rectangle of a user-interface widget, placed relative to its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (0,0 its lower left, 1,1 its upper right);
// the pivot is the fraction of this rectangle that sits at the anchored position. Values are
// in canvas units (see Canvas.h); the object's Transform then moves, turns and scales the
// rectangle about its pivot (see UIPlacement.h). Tweens move `anchoredPosition`
// (Tweens::AnchorPos, Tweens::AnchorPosX, in UITweens.h) and die with the component.

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/UI/UIPlacement.h"

class RectTransform : public Component {
public:
    ~RectTransform() override;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchors' reference point, in the parent's units.
    Vector2 anchoredPosition{0.0f, 0.0f};
    // The size beyond the anchors' span (with both anchors together: the size itself).
    Vector2 sizeDelta{100.0f, 100.0f};

    // Where the rectangle stands now, worked out from the Canvas above it.
    UIPlacement Placement() const;
    // The rectangle on screen in pixels, origin bottom left (zero-size at scale zero; empty
    // when the object is not under a Canvas).
    Rect ScreenRect() const;
};
