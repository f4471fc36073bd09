#pragma once
// Where a widget stands on the screen: its rectangle in its own units and the 2D affine map
// from those units to screen pixels (origin bottom left).
//
// Every object of a UI tree has one, worked out from its parent's: the RectTransform places
// the rectangle and its pivot inside the parent's rectangle (an object without one fills
// its parent), then the object's Transform moves (local position x, y, in the parent's
// units), turns and scales it about the pivot. Rotations are seen as an orthographic camera
// sees them, so anything but a turn about z also squeezes the widget. A Transform at scale
// zero collapses the map: the widget and everything under it has no area on screen.

#include "Platform/Core/Math.h"
#include "Platform/Core/Rect.h"

class GameObject;

struct UIPlacement {
    // The rectangle in the widget's own units; the pivot is at the origin.
    Rect local;
    // Own units to screen pixels.
    glm::mat3 toScreen{1.0f};
    // False for an object that is not under a Canvas: it has no place on screen.
    bool onCanvas = false;

    // The placement of child, one of this placement's object's children.
    UIPlacement Child(const GameObject& child) const;
    // The placement of any object, worked out down from the root Canvas above it.
    static UIPlacement Of(const GameObject& obj);

    // Whether the map squeezes the widget to nothing (a scale of zero somewhere above).
    bool IsCollapsed() const;
    // The smallest screen rectangle around the widget (the widget itself unless it is turned).
    Rect ScreenRect() const;
    // The centre of the widget's rectangle, in screen pixels.
    Vector2 ScreenCenter() const;
    // Whether the screen point falls on the widget; a collapsed or empty widget holds none.
    bool Contains(Vector2 screenPoint) const;
};
