#pragma once
// The root of a user-interface tree, laid out over the whole screen.
//
// Units. Widgets are laid out in canvas units on a reference screen of 1080 x 1920 (the
// game is portrait). The canvas scales by the one factor that makes the whole reference fit
// the screen: min(width / 1080, height / 1920). On a screen of the reference's shape that
// is exact; a taller phone (1170 x 2532) matches its width and gains canvas height, a wider
// tablet matches its height and gains canvas width, so nothing laid out on the reference
// is ever cut off. The canvas fills the screen; its own Transform is not used.
//
// Draw order. A tree is drawn depth first: an object, then its children in sibling order,
// so later siblings and deeper objects are drawn over earlier ones. Canvases are drawn in
// order of sortingOrder, ties in the order they were made. "Top-most" means last drawn.
// Inactive objects and objects collapsed by a scale of zero are not drawn, nor is anything
// under them. A Canvas inside another canvas's tree is just part of that tree.
//
// Presses. See UIInput: at the frame's input step a press goes to the top-most usable
// Button under the pointer, and the scene's own ray casts still get it.

#include <cstdint>
#include <functional>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/RunState.h"
#include "Platform/UI/CanvasNode.h"

class Canvas;

// The canvases of one run that have woken, in wake order (the Engine holds it; see
// RunState.h): a new engine has none.
struct CanvasListState {
    std::vector<Canvas*> canvases;
    int64_t nextWakeOrder = 0;
};

class Canvas : public Component {
public:
    // The size of the reference screen in pixels, which is also the runner's tap space.
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;

    ~Canvas() override;

    // The screen the layout is made for, in canvas units.
    Vector2 referenceResolution{ReferenceWidth, ReferenceHeight};
    // Canvases with a higher order are drawn over (and hit before) lower ones.
    int sortingOrder = 0;

    // Screen pixels per canvas unit on the current screen.
    float ScaleFactor() const;
    // The placement of the canvas object itself: the whole screen, in canvas units.
    UIPlacement RootPlacement() const;

    // Visits this canvas's tree in draw order.
    void Walk(const std::function<void(const CanvasNode&)>& visitor) const;
    // Visits every live, active and enabled root canvas in draw order.
    static void WalkAll(const std::function<void(const CanvasNode&)>& visitor);

    // A point of the reference screen (origin top left) to screen pixels (origin bottom
    // left), the reference stretched over the screen, and back.
    static Vector2 ReferenceToScreenPoint(Vector2 referencePoint);
    static Vector2 ScreenToReferencePoint(Vector2 screenPoint);

    void Awake() override;

private:
    int64_t _wakeOrder = -1;  // tie-break of equal sortingOrder
};
