#pragma once
// Small helpers for laying out the interface in code, as a designer would in an editor.
// Positions and sizes are in canvas units of the 1080 x 1920 reference screen.

#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"

namespace ui {

struct Anchor {
    Vector2 min, max, pivot;
};
inline constexpr Anchor Center{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchor Top{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
inline constexpr Anchor TopLeft{{0, 1}, {0, 1}, {0, 1}};
inline constexpr Anchor TopRight{{1, 1}, {1, 1}, {1, 1}};
inline constexpr Anchor Bottom{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
inline constexpr Anchor BottomStretch{{0, 0}, {1, 0}, {0.5f, 0}};
inline constexpr Anchor Fill{{0, 0}, {1, 1}, {0.5f, 0.5f}};

// Colours of the interface.
inline constexpr glm::vec4 Panel{0.10f, 0.12f, 0.20f, 0.92f};
inline constexpr glm::vec4 Shade{0.02f, 0.03f, 0.08f, 0.72f};
inline constexpr glm::vec4 Accent{0.99f, 0.74f, 0.16f, 1};
inline constexpr glm::vec4 Go{0.11f, 0.50f, 0.24f, 1};
inline constexpr glm::vec4 Quiet{0.36f, 0.40f, 0.52f, 1};
inline constexpr glm::vec4 White{1, 1, 1, 1};
inline constexpr glm::vec4 Ink{0.08f, 0.09f, 0.14f, 1};
// Coins spent.
inline constexpr glm::vec4 Spent{1.0f, 0.55f, 0.50f, 1};
// The way into the shop.
inline constexpr glm::vec4 ShopColor{0.50f, 0.22f, 0.78f, 1};
// A quieter line of text under a title or a name.
inline constexpr glm::vec4 Caption{0.74f, 0.77f, 0.86f, 1};
// Behind a screen that hides the board whole (the pause, the settings).
inline constexpr glm::vec4 Backdrop{0.06f, 0.07f, 0.12f, 1};
// The tag of a button that plays an advertisement.
inline constexpr glm::vec4 VideoBadge{0.78f, 0.10f, 0.36f, 1};

// The shapes the interface wears: its panels and buttons are rounded; a coin is struck metal,
// a darker rim and a glint; the play sign and the meter's pointer are arrows.
inline constexpr QuadShape Rounded = QuadShape::Rounded;
inline constexpr QuadShape Coin = QuadShape::RaisedCircle;
inline constexpr QuadShape Arrow = QuadShape::Arrow;

// An object with a rectangle.
GameObject* Box(const std::string& name, Transform* parent, Anchor anchor, Vector2 position,
                Vector2 size);
Image* AddImage(GameObject* obj, glm::vec4 color, QuadShape shape = QuadShape::Rect);
Text* AddText(GameObject* obj, const std::string& text, float fontSize, glm::vec4 color = White);
// A label filling its parent's rectangle.
Text* Label(Transform* parent, const std::string& text, float fontSize, glm::vec4 color = White);

struct ButtonParts {
    GameObject* object;
    Button* button;
    Text* label;
};
// The mark of a button that plays an advertisement: a play triangle on a rounded tag over the
// button's top right corner, so it reads as "watch a video" at a glance. Returns the tag.
GameObject* AddVideoBadge(GameObject* button);

ButtonParts MakeButton(const std::string& name, Transform* parent, Anchor anchor, Vector2 position,
                       Vector2 size, glm::vec4 color, const std::string& label,
                       float fontSize = 54);

}  // namespace ui
