/*
 * Builds interface objects from a few stacked helpers: Box creates the object and its rectangle,
 * AddImage and AddText put a graphic on it, and Label, AddVideoBadge and MakeButton combine these.
 * Each returns what it made, so callers finish the setup there, such as a corner radius.
 */
#include "Scenes/UIBuilder.h"

#include "Scripts/UI/ButtonClickSound.h"

namespace ui {

GameObject* Box(const std::string& name, Transform* parent, Anchor anchor, Vector2 position,
                Vector2 size) {
    GameObject* obj = GameObject::Create(name, parent);
    auto* rect = obj->AddComponent<RectTransform>();
    rect->anchorMin = anchor.min;
    rect->anchorMax = anchor.max;
    rect->pivot = anchor.pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return obj;
}

Image* AddImage(GameObject* obj, glm::vec4 color, QuadShape shape) {
    auto* image = obj->AddComponent<Image>();
    image->color = color;
    image->shape = shape;
    return image;
}

Text* AddText(GameObject* obj, const std::string& text, float fontSize, glm::vec4 color) {
    auto* t = obj->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

Text* Label(Transform* parent, const std::string& text, float fontSize, glm::vec4 color) {
    // With Fill the anchors sit on the parent's corners, so a zero size means no margin, not an
    // empty rectangle.
    return AddText(Box("Label", parent, Fill, {0, 0}, {0, 0}), text, fontSize, color);
}

GameObject* AddVideoBadge(GameObject* button) {
    // The pivot is the tag's middle, so at 88 x 60 it sticks out 10 units right of the button's
    // corner (-34 + 44) and 26 above it (-4 + 30).
    GameObject* badge =
        Box("VideoBadge", &button->transform, {{1, 1}, {1, 1}, {0.5f, 0.5f}}, {-34, -4}, {88, 60});
    AddImage(badge, VideoBadge, Rounded)->cornerRadius = 16;
    // The arrow shape points down; a quarter turn points it forward. Its middle sits a little
    // behind the tip's half, as a play sign's weight does.
    GameObject* play = Box("Play", &badge->transform, Center, {3, 0}, {30, 26});
    play->transform.SetLocalEulerAngles({0, 0, 90});
    AddImage(play, White, Arrow);
    return badge;
}

ButtonParts MakeButton(const std::string& name, Transform* parent, Anchor anchor, Vector2 position,
                       Vector2 size, glm::vec4 color, const std::string& label, float fontSize) {
    GameObject* obj = Box(name, parent, anchor, position, size);
    AddImage(obj, color, Rounded);
    auto* button = obj->AddComponent<Button>();
    obj->AddComponent<ButtonClickSound>()->button = button;  // first: the tick comes before the act
    // Dark text only on an exact match with Accent; a slightly different gold gets white.
    Text* text = Label(&obj->transform, label, fontSize, color == Accent ? Ink : White);
    return {obj, button, text};
}

}  // namespace ui
