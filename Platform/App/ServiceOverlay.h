#pragma once
// What the simulated ad network and consent service show on the desktop, over the game: the
// banner strip at the bottom, a full-screen advertisement with its countdown and close button,
// and the consent form with its accept and decline buttons. Every GL driver (window, page,
// offscreen for pictures) adds Paint to its renderer's painters after the canvases', so they
// all draw the same overlays over the game.
//
// A full-screen advertisement is an opaque panel labelled as one ("Advertisement", and an "Ad"
// tag in its corner), the banner wears the same tag; the consent form is a titled card on an
// opaque screen.
//
// Every driver hands its presses to Press (the window, the page, and the runner's script
// lines and built-in player, headless or offscreen), so they all go the same way: a press on
// an overlay's button runs that button's action (PressClose, Accept, Decline), and any press
// while a full-screen overlay is up, or on the banner, stays with the overlay and never
// reaches the game. Layout is on the 1080 x 1920 reference scaled to the screen, like the
// game's own canvas; the banner and the close button stay inside the screen's safe area.

#include "Platform/Core/Math.h"
#include "Platform/Core/Rect.h"

class UIDrawList;

class ServiceOverlay {
public:
    // Puts whatever the services show now on the frame's interface list.
    static void Paint(UIDrawList& list);
    // A press (screen pixels, origin bottom left): the overlay's when it belongs to one, else
    // handed to the game's input.
    static void Press(Vector2 screenPoint);
    // True when the press belongs to an overlay (and the overlay has taken it).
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

    // The colours it draws with, as they land on screen (0..1): every full-screen surface is
    // opaque, so nothing of the game shows through an advertisement or the consent form.
    struct Colors {
        static constexpr glm::vec4 BannerBack{0.93f, 0.94f, 0.96f, 1};
        static constexpr glm::vec4 BannerEdge{0.60f, 0.62f, 0.68f, 1};
        static constexpr glm::vec4 BannerText{0.25f, 0.27f, 0.33f, 1};
        static constexpr glm::vec4 AdBack{0.03f, 0.03f, 0.06f, 1};
        static constexpr glm::vec4 AdTitle{1, 1, 1, 1};
        static constexpr glm::vec4 AdCountdown{0.99f, 0.74f, 0.16f, 1};
        static constexpr glm::vec4 AdKind{0.60f, 0.63f, 0.72f, 1};
        static constexpr glm::vec4 AdTagBack{0.99f, 0.74f, 0.16f, 1};
        static constexpr glm::vec4 AdTagText{0.08f, 0.09f, 0.14f, 1};
        static constexpr glm::vec4 CloseBack{0.25f, 0.27f, 0.34f, 1};
        static constexpr glm::vec4 CloseText{1, 1, 1, 1};
        static constexpr glm::vec4 ConsentBack{0.06f, 0.07f, 0.12f, 1};
        static constexpr glm::vec4 ConsentCard{0.97f, 0.97f, 0.98f, 1};
        static constexpr glm::vec4 ConsentTitle{0.10f, 0.11f, 0.16f, 1};
        static constexpr glm::vec4 ConsentBody{0.30f, 0.32f, 0.40f, 1};
        static constexpr glm::vec4 AcceptBack{0.11f, 0.50f, 0.24f, 1};
        static constexpr glm::vec4 AcceptText{1, 1, 1, 1};
        static constexpr glm::vec4 DeclineBack{0.84f, 0.85f, 0.88f, 1};
        static constexpr glm::vec4 DeclineText{0.10f, 0.11f, 0.16f, 1};
    };
};
