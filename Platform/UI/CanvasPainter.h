#pragma once
// Turns every canvas into the frame's quads and glyphs (UIDrawList), in draw order (Canvas.h):
// an enabled Image as a quad of its shape and colour, an enabled Text as glyphs of the list's
// font, both times their group opacity and within the RectMasks above them.
//
// The interface's look is settled here, not in a backend:
// - a button that can't be pressed now (switched off or not interactable, Button::IsUsable)
//   is drawn at UnusableButtonAlpha of its opacity with everything on it, so that it doesn't
//   pass for a live choice;
// - a Rounded image without a radius of its own has DefaultCornerRadius, and no radius is
//   more than half the image's shorter side.
//
// A driver adds Paint to its backend first (RenderBackend::AddPainter), before its overlays.

class UIDrawList;

class CanvasPainter {
public:
    // How much of its opacity a button keeps while it can't be pressed (and all that is on it).
    static constexpr float UnusableButtonAlpha = 0.45f;
    // A Rounded image's corners when it names none, in canvas units.
    static constexpr float DefaultCornerRadius = 32.0f;

    static void Paint(UIDrawList& list);
};
