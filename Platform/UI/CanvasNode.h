#pragma once
// What Canvas::Walk hands its visitor for each object of a UI tree, in draw order.

#include <optional>

#include "Platform/Core/Rect.h"
#include "Platform/UI/UIPlacement.h"

class GameObject;
class Image;
class Text;
class Button;

struct CanvasNode {
    GameObject* gameObject = nullptr;
    // Where it stands on screen.
    const UIPlacement* placement = nullptr;
    // Group opacity: the product of every CanvasGroup alpha on the object and above it.
    float alpha = 1.0f;
    // Its widgets, each only if enabled (a switched-off image is not drawn).
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    // 0 for the canvas object, 1 for its children, and so on.
    int depth = 0;
    // Where it may show and be pressed, in screen pixels: what the RectMasks above it have in
    // common; none when nothing clips it.
    std::optional<Rect> clip;
};
