#include "Platform/App/ServiceOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Core/Screen.h"
#include "Platform/Render/GlesRenderer.h"
#include "Platform/Services/Services.h"
#include "Platform/Services/SimulatedAdNetwork.h"
#include "Platform/Services/SimulatedConsent.h"

namespace {
// A rectangle given by its centre and size in reference units, in screen pixels.
Rect Centred(float s, Vector2 centre, Vector2 size) {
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
    l.scale = std::min(w / 1080.0f, h / 1920.0f);
    if (SimulatedAdNetwork* ads = Services::SimulatedAds()) {
        const BannerState banner = ads->Banner();
        if (banner.visible) l.banner = {{0, 0}, {w, banner.heightPx}};
        const AdOverlayState ad = ads->Overlay();
        if (ad.showing) {
            l.adShowing = true;
            l.adPanel = Whole();
            const float side = 130 * l.scale, margin = 40 * l.scale;
            l.adClose = {{w - side - margin, h - side - margin}, {side, side}};
        }
    }
    if (SimulatedConsent* consent = Services::SimulatedConsentService();
        consent && consent->IsFormShowing()) {
        l.consentShowing = true;
        l.consentCard = Centred(l.scale, {0, 0}, {900, 1000});
        l.consentAccept = Centred(l.scale, {0, -180}, {640, 150});
        l.consentDecline = Centred(l.scale, {0, -370}, {640, 130});
    }
    return l;
}

void ServiceOverlay::Paint(GlesRenderer& r) {
    const Layout l = Current();
    const float s = l.scale;
    if (!l.banner.IsEmpty()) {
        r.FillRect(l.banner, {0.93f, 0.94f, 0.96f, 1});
        r.FillRect({l.banner.min + Vector2(0, l.banner.size.y - 2 * s), {l.banner.size.x, 2 * s}},
                   {0.6f, 0.62f, 0.68f, 1});
        r.DrawText("Banner", l.banner, std::min(l.banner.size.y * 0.55f, 60 * s),
                   {0.25f, 0.27f, 0.33f, 1});
    }
    if (l.adShowing) {
        const AdOverlayState ad = Services::SimulatedAds()->Overlay();
        r.FillRect(l.adPanel, {0.03f, 0.03f, 0.06f, 0.97f});
        r.DrawText("Advertisement", Centred(s, {0, 260}, {1000, 140}), 110 * s, {1, 1, 1, 1});
        const int seconds = static_cast<int>(std::ceil(ad.secondsLeft - 1e-9));
        std::string line;
        if (ad.format == AdFormat::Rewarded)
            line =
                ad.rewardGranted ? "Reward granted" : "Reward in " + std::to_string(seconds) + " s";
        else
            line = seconds > 0 ? "Closes in " + std::to_string(seconds) + " s" : "";
        r.DrawText(line, Centred(s, {0, 80}, {1000, 100}), 64 * s, {0.99f, 0.74f, 0.16f, 1});
        r.DrawText(ad.format == AdFormat::Rewarded ? "Rewarded" : "Interstitial",
                   Centred(s, {0, -60}, {1000, 80}), 44 * s, {0.6f, 0.63f, 0.72f, 1});
        r.FillRect(l.adClose, {0.25f, 0.27f, 0.34f, 1}, l.adClose.size.x * 0.5f);
        r.DrawText("\u2715", l.adClose, 80 * s, {1, 1, 1, 1});
    }
    if (l.consentShowing) {
        r.FillRect(Whole(), {0, 0, 0, 0.6f});
        r.FillRect(l.consentCard, {0.97f, 0.97f, 0.98f, 1}, 40 * s);
        const glm::vec4 ink(0.10f, 0.11f, 0.16f, 1);
        r.DrawText("Your privacy", Centred(s, {0, 370}, {800, 120}), 80 * s, ink);
        r.DrawText("We and our partners use data from this device to show you ads. Do you agree?",
                   Centred(s, {0, 120}, {780, 300}), 50 * s, {0.30f, 0.32f, 0.40f, 1});
        r.FillRect(l.consentAccept, {0.24f, 0.74f, 0.36f, 1}, 30 * s);
        r.DrawText("Accept", l.consentAccept, 60 * s, {1, 1, 1, 1});
        r.FillRect(l.consentDecline, {0.84f, 0.85f, 0.88f, 1}, 30 * s);
        r.DrawText("Decline", l.consentDecline, 52 * s, ink);
    }
}

bool ServiceOverlay::HandlePress(Vector2 p) {
    const Layout l = Current();
    if (l.consentShowing) {
        SimulatedConsent* consent = Services::SimulatedConsentService();
        if (l.consentAccept.Contains(p))
            consent->Accept();
        else if (l.consentDecline.Contains(p))
            consent->Decline();
        return true;
    }
    if (l.adShowing) {
        if (l.adClose.Contains(p)) Services::SimulatedAds()->PressClose();
        return true;
    }
    return l.banner.Contains(p);
}
