// Pictures of the game (--screenshot, the offscreen driver) show what the window shows: the
// services' overlays over the game, the banner strip where the window puts it (and where its
// presses go), a full-screen advertisement, the consent form.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Platform/App/Engine.h"
#include "Platform/App/OffscreenDriver.h"
#include "Platform/App/Screenshot.h"
#include "Platform/App/ServiceOverlay.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Services/Services.h"
#include "Platform/Services/SimulatedAdNetwork.h"
#include "Platform/Services/SimulatedConsent.h"
#include "Platform/UI/Canvas.h"
#include "Scenes/GameAssets.h"
#include "Scenes/UIBuilder.h"
#include "tests/Support/FileSizeLimit.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {
constexpr int W = 270, H = 480;

// A PNG read back, and the share of the pixels of a screen rectangle (origin bottom left, as
// the overlay's layout counts) whose colour passes a test.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top row first, as the file has it

    double Share(const Rect& r, const std::function<bool(float, float, float)>& test) const {
        int n = 0, pass = 0;
        for (int y = std::max(0, int(r.min.y)); y < std::min(height, int(r.Max().y)); ++y)
            for (int x = std::max(0, int(r.min.x)); x < std::min(width, int(r.Max().x)); ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(height - 1 - y) * width + x) * 3];
                ++n;
                pass += test(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
            }
        return n ? static_cast<double>(pass) / n : 0;
    }
};
bool Red(float r, float g, float b) {
    return r > 0.8f && g < 0.3f && b < 0.3f;
}
bool Light(float r, float g, float b) {
    return r > 0.85f && g > 0.85f && b > 0.85f;
}
bool Dark(float r, float g, float b) {
    return r < 0.12f && g < 0.12f && b < 0.15f;
}
bool Green(float r, float g, float b) {
    return g > 0.4f && g > r + 0.25f && g > b + 0.15f;
}
}  // namespace

TEST(Screenshot, ShowsTheBannerTheAdvertisementAndTheConsentFormWhereTheWindowDoes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Kept to the end of the program, as the other GL tests keep their context: Mesa leaves a
    // few allocations behind when a context is torn down.
    static Engine* engine = new Engine();
    static OffscreenDriver* driver = new OffscreenDriver(
        *engine, {.width = W,
                  .height = H,
                  .samples = 0,
                  .render = {.font = GameAssets::Font(GameAssets::DefaultAssetsDir())}});
    std::string error;
    if (!driver->Init(error))
        GTEST_SKIP() << "no GL ES context on SDL's offscreen driver: " << error;
    // The consent form waits for an answer, as on the desktop.
    Services::UseSimulated({.dataDir = {}, .seed = 1, .waitForUser = true});

    // The game: a canvas all red.
    Transform* root = &GameObject::Create("Canvas")->transform;
    root->gameObject()->AddComponent<Canvas>();
    ui::AddImage(ui::Box("Game", root, ui::Fill, {0, 0}, {0, 0}), {1, 0, 0, 1});

    const auto path = std::filesystem::temp_directory_path() /
                      ("threadlock-overlay-" + std::to_string(getpid()) + ".png");
    auto shot = [&] {
        Picture p;
        std::string captureError;
        EXPECT_TRUE(driver->Capture(path.string(), captureError)) << captureError;
        int channels = 0;
        stbi_uc* data = stbi_load(path.string().c_str(), &p.width, &p.height, &channels, 3);
        EXPECT_NE(data, nullptr) << path;
        if (data) p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
        std::filesystem::remove(path);
        return p;
    };
    auto runUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) driver->Frame();
        return done();
    };
    const Rect whole{{0, 0}, {W, H}};
    EXPECT_GT(shot().Share(whole, Red), 0.99) << "nothing over the game yet";

    // The banner strip, at the bottom.
    auto banner = Services::Ads().CreateBannerView("banner", AdSize::Banner(), AdPosition::Bottom);
    banner->LoadAd({});
    banner->Show();
    ASSERT_TRUE(runUntil([] { return Services::SimulatedAds()->Banner().visible; }));
    ServiceOverlay::Layout layout = ServiceOverlay::Current();
    ASSERT_FALSE(layout.banner.IsEmpty());
    Picture picture = shot();
    const Rect strip = layout.banner;
    EXPECT_GT(picture.Share(strip, Light), 0.8);
    EXPECT_GT(picture.Share({{0, strip.Max().y + 1}, {W, H - strip.Max().y - 1}}, Red), 0.99)
        << "the game above the strip";

    // A full-screen interstitial: its dark panel over everything, the banner too.
    std::shared_ptr<InterstitialAd> ad;
    Services::Ads().LoadInterstitialAd(
        "interstitial", {}, [&](std::shared_ptr<InterstitialAd> loaded, auto) { ad = loaded; });
    ASSERT_TRUE(runUntil([&] { return ad != nullptr; }));
    ad->Show();
    driver->Frame();
    layout = ServiceOverlay::Current();
    ASSERT_TRUE(layout.adShowing);
    picture = shot();
    EXPECT_GT(picture.Share(whole, Dark), 0.8);
    EXPECT_EQ(picture.Share(whole, Red), 0);
    EXPECT_GT(picture.Share(layout.adClose, Light), 0.02) << "the close button's cross";
    Services::SimulatedAds()->PressClose();
    ASSERT_TRUE(runUntil([] { return !Services::SimulatedAds()->Overlay().showing; }));

    // The consent form: its card and buttons, the game hidden under it.
    std::shared_ptr<ConsentForm> form;
    Services::Consent().LoadConsentForm(
        [&](std::shared_ptr<ConsentForm> loaded, auto) { form = loaded; });
    ASSERT_TRUE(runUntil([&] { return form != nullptr; }));
    form->Show([](auto) {});
    driver->Frame();
    layout = ServiceOverlay::Current();
    ASSERT_TRUE(layout.consentShowing);
    picture = shot();
    EXPECT_GT(picture.Share(layout.consentCard, Light), 0.5);
    EXPECT_GT(picture.Share(layout.consentAccept, Green), 0.6);
    EXPECT_EQ(picture.Share(whole, Red), 0) << "the game is hidden under the form";
    engine->Quit();
}

// A disk that fills up while the picture is written: no cut PNG is left behind looking like a
// picture, and the failure says so; with room again the same picture is written whole.
TEST(Screenshot, OnAFullDiskThePictureIsWrittenWholeOrNotAtAll) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tl_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    PixelImage image;
    image.width = 256;
    image.height = 256;
    image.rgba.resize(256 * 256 * 4);
    uint32_t noise = 1;  // noise does not compress: the file is well over the limit
    for (uint8_t& c : image.rgba)
        c = static_cast<uint8_t>((noise = noise * 1664525u + 1013904223u) >> 24);
    std::string error;
    {
        FileSizeLimit full(16 << 10);
        EXPECT_FALSE(Screenshot::WritePng(image, path, error));
    }
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir));

    ASSERT_TRUE(Screenshot::WritePng(image, path, error)) << error;
    int w = 0, h = 0, channels = 0;
    stbi_uc* back = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(back, nullptr);
    stbi_image_free(back);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    std::filesystem::remove_all(dir);
}
