/*
 * Works out where the banner, advertisement and consent form stand, paints them and routes presses
 * to them. Paint and HandlePress each call Current afresh, so the buttons drawn and the areas
 * pressed come from the same arithmetic, and no layout is stored between calls. Current reads the
 * simulated services and the screen; a service that is absent leaves its rectangles empty and its
 * flag false. Paint goes from banner to advertisement to consent form, and HandlePress asks in the
 * reverse order, so the topmost surface takes the press.
 */
#include "Platform/App/ServiceOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Core/Screen.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/UIDrawList.h"
#include "Platform/Services/Services.h"
#include "Platform/Services/SimulatedAdNetwork.h"
#include "Platform/Services/SimulatedConsent.h"

namespace {
// A rectangle given by its centre and size in reference units, in screen pixels.
Rect Centred(float s, Vector2 centre, Vector2 size) {
    // Centre offsets run from the middle of the screen with y upwards: at 540 x 960 the scale is
    // 0.5, so (0, -180) lands at pixel (270, 390).
    const Vector2 c(static_cast<float>(Screen::width()) * 0.5f + centre.x * s,
                    static_cast<float>(Screen::height()) * 0.5f + centre.y * s);
    return {c - size * s * 0.5f, size * s};
}
Rect Whole() {
    return {{0, 0}, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
}
}  // namespace

ServiceOverlay::Layout ServiceOverlay::Current() {
    Layout l;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The smaller ratio wins so that the whole reference fits: 1920 x 1080 gives min(1.78, 0.5625)
    // = 0.5625.
    l.scale = std::min(w / 1080.0f, h / 1920.0f);
    // The banner and the close button stay clear of a phone's notch and home bar, as the
    // game's own layout does; the full-screen panel covers everything.
    const ScreenInsets& in = Screen::safeInsets();
    if (SimulatedAdNetwork* ads = Services::SimulatedAds()) {
        const BannerState banner = ads->Banner();
        // The banner's height is taken as pixels already, so it isn't multiplied by the scale as
        // the reference sizes are.
        if (banner.visible)
            l.banner = {{in.left, in.bottom}, {w - in.left - in.right, banner.heightPx}};
        const AdOverlayState ad = ads->Overlay();
        if (ad.showing) {
            l.adShowing = true;
            l.adPanel = Whole();
            const float side = 130 * l.scale, margin = 40 * l.scale;
            // At 1080 x 1920 with no insets this puts the button's lower left corner at (910,
            // 1750), 40 units from the top and right edges.
            l.adClose = {{w - in.right - side - margin, h - in.top - side - margin}, {side, side}};
        }
    }
    if (SimulatedConsent* consent = Services::SimulatedConsentService();
        consent && consent->IsFormShowing()) {
        l.consentShowing = true;
        l.consentCard = Centred(l.scale, {0, 0}, {900, 1000});
        // Around the centre, Accept spans -255 to -105 and Decline -435 to -305, which leaves a 50
        // unit gap inside the card's -500 to 500.
        l.consentAccept = Centred(l.scale, {0, -180}, {640, 150});
        l.consentDecline = Centred(l.scale, {0, -370}, {640, 130});
    }
    return l;
}

void ServiceOverlay::Paint(UIDrawList& list) {
    using C = Colors;
    const Layout l = Current();
    const float s = l.scale;
    if (!l.banner.IsEmpty()) {
        list.AddRect(l.banner, C::BannerBack);
        list.AddRect({l.banner.min + Vector2(0, l.banner.size.y - 2 * s), {l.banner.size.x, 2 * s}},
                     C::BannerEdge);
        list.AddText("Banner", l.banner, std::min(l.banner.size.y * 0.55f, 60 * s), C::BannerText);
        // Marked as an advertisement, as real banners are.
        const float tagHeight = std::min(56 * s, l.banner.size.y * 0.6f);
        const Rect tag{
            {l.banner.min.x + 30 * s, l.banner.min.y + (l.banner.size.y - tagHeight) * 0.5f},
            {tagHeight * 1.6f, tagHeight}};
        list.AddRect(tag, C::AdTagBack, tagHeight * 0.25f);
        list.AddText("Ad", tag, tagHeight * 0.7f, C::AdTagText);
    }
    if (l.adShowing) {
        // No null check is needed: adShowing is set only when Current found the ad network.
        const AdOverlayState ad = Services::SimulatedAds()->Overlay();
        list.AddRect(l.adPanel, C::AdBack);
        // The tag in the corner facing the close button, as real advertisements wear it.
        const Rect tag{{Screen::safeInsets().left + 40 * s,
                        l.adClose.min.y + (l.adClose.size.y - 70 * s) * 0.5f},
                       {110 * s, 70 * s}};
        list.AddRect(tag, C::AdTagBack, 14 * s);
        list.AddText("Ad", tag, 48 * s, C::AdTagText);
        list.AddText("Advertisement", Centred(s, {0, 260}, {1000, 140}), 110 * s, C::AdTitle);
        // Rounds up so that 4.2 s left reads 5; the tiny subtraction keeps 5.0000000005 from
        // reading 6, and exactly 0 gives 0.
        const int seconds = static_cast<int>(std::ceil(ad.secondsLeft - 1e-9));
        std::string line;
        if (ad.format == AdFormat::Rewarded)
            line =
                ad.rewardGranted ? "Reward granted" : "Reward in " + std::to_string(seconds) + " s";
        else
            line = seconds > 0 ? "Closes in " + std::to_string(seconds) + " s" : "";
        list.AddText(line, Centred(s, {0, 80}, {1000, 100}), 64 * s, C::AdCountdown);
        list.AddText(ad.format == AdFormat::Rewarded ? "Rewarded" : "Interstitial",
                     Centred(s, {0, -60}, {1000, 80}), 44 * s, C::AdKind);
        list.AddRect(l.adClose, C::CloseBack, l.adClose.size.x * 0.5f);
        list.AddText("\u2715", l.adClose, 80 * s, C::CloseText);
    }
    if (l.consentShowing) {
        list.AddRect(Whole(), C::ConsentBack);
        list.AddRect(l.consentCard, C::ConsentCard, 40 * s);
        list.AddText("Your privacy", Centred(s, {0, 370}, {800, 120}), 80 * s, C::ConsentTitle);
        list.AddText("We and our partners use data from this device to show you ads. Do you agree?",
                     Centred(s, {0, 120}, {780, 300}), 50 * s, C::ConsentBody);
        list.AddRect(l.consentAccept, C::AcceptBack, 30 * s);
        list.AddText("Accept", l.consentAccept, 60 * s, C::AcceptText);
        list.AddRect(l.consentDecline, C::DeclineBack, 30 * s);
        list.AddText("Decline", l.consentDecline, 52 * s, C::DeclineText);
    }
}

void ServiceOverlay::Press(Vector2 p) {
    if (!HandlePress(p)) Input::InjectPress(p);
}

bool ServiceOverlay::HandlePress(Vector2 p) {
    const Layout l = Current();
    // While the form is up even a press off its buttons returns true, so an advertisement under it
    // can't be closed.
    if (l.consentShowing) {
        SimulatedConsent* consent = Services::SimulatedConsentService();
        if (l.consentAccept.Contains(p))
            consent->Accept();
        else if (l.consentDecline.Contains(p))
            consent->Decline();
        return true;
    }
    if (l.adShowing) {
        // The countdown isn't consulted here; the press is passed to the ad network as it is.
        if (l.adClose.Contains(p)) Services::SimulatedAds()->PressClose();
        return true;
    }
    return l.banner.Contains(p);
}
