/*
 * Stretches the rectangle over its parent, then shrinks and shifts it by the screen insets, again
 * on each Update.
 */
#include "Platform/UI/SafeArea.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Screen.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectTransform.h"

void SafeArea::Awake() {
    Fit();
}

void SafeArea::Update() {
    Fit();
}

void SafeArea::Fit() {
    RectTransform* rect = GetComponent<RectTransform>();
    const Canvas* canvas = nullptr;
    for (const Transform* up = transform().Parent(); up && !canvas; up = up->Parent())
        canvas = up->gameObject()->GetComponent<Canvas>();
    if (!rect || !canvas) return;
    const float s = canvas->ScaleFactor();
    const ScreenInsets& in = Screen::safeInsets();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 0.5f};
    // Insets are divided by the scale to give canvas units. With top 100, bottom 40 and scale 1,
    // the height shrinks by 140 and the centre drops by 30.
    rect->sizeDelta = Vector2(-(in.left + in.right), -(in.top + in.bottom)) / s;
    rect->anchoredPosition = Vector2(in.left - in.right, in.bottom - in.top) * (0.5f / s);
}
