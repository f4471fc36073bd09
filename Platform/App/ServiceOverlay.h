#pragma once
// What the simulated ad network and consent service show on the desktop, over the game: the
// banner strip at the bottom, a full-screen advertisement with its countdown and close button,
// and the consent form with its accept and decline buttons. Every GL driver (window, page,
// offscreen for pictures) adds Paint to its renderer, so they all draw the same overlays.
//
// The window driver hands every press to HandlePress first: a press on an overlay's button
// runs that button's action (PressClose, Accept, Decline), and any press while a full-screen
// overlay is up, or on the banner, stays with the overlay and never reaches the game. Layout
// is on the 1080 x 1920 reference scaled to the screen, like the game's own canvas.

#include "Platform/Core/Math.h"
#include "Platform/UI/Rect.h"

class GlesRenderer;

class ServiceOverlay {
public:
    // Draws whatever the services show now.
    static void Paint(GlesRenderer& renderer);
    // True when the press (screen pixels, origin bottom left) belongs to an overlay.
    static bool HandlePress(Vector2 screenPoint);

    // Where the buttons stand now, in screen pixels (empty when not shown).
    struct Layout {
        Rect banner;
        bool adShowing = false;
        Rect adPanel, adClose;
        bool consentShowing = false;
        Rect consentCard, consentAccept, consentDecline;
        float scale = 1;  // pixels per reference unit
    };
    static Layout Current();
};
