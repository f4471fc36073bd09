// threadlock-icons: the page's icons, drawn by the game's own renderer on SDL's offscreen
// driver: a stack of nuts on a screw over the game's backdrop.
//   threadlock-icons OUTDIR
// Writes, in OUTDIR:
//   icon-192.png, icon-512.png            the stack fills the square (an app list, a tab);
//   icon-maskable-192.png, -512.png       the stack inside the middle circle that any home
//                                         screen's mask keeps (four fifths of the side);
//   apple-touch-icon.png                  180 px, as iOS asks for it (it rounds the corners);
//   favicon.ico                           32 px, a PNG inside an icon file.
// Each framing is drawn once large and scaled down by averaging, so small sizes stay smooth.
// Exits 1 with a message naming what failed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/App/OffscreenDriver.h"
#include "Platform/App/Screenshot.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Input/Camera.h"
#include "Platform/Render/MeshRenderer.h"
#include "Scenes/BoardTemplates.h"
#include "Scenes/GameAssets.h"

namespace fs = std::filesystem;

namespace {
constexpr int DrawnSize = 1024;

// Scales a square picture down to size x size, each output pixel the mean of the input area
// it covers (fractions of edge pixels weighted by how much of them it covers).
PixelImage Shrink(const PixelImage& in, int size) {
    const double step = static_cast<double>(in.width) / size;
    std::vector<double> rows(static_cast<size_t>(size) * in.height * 4);
    // Across first, then down.
    auto weights = [&](int o, auto&& take) {
        const double from = o * step, to = from + step;
        for (int i = static_cast<int>(from); i < std::min<int>(in.width, std::ceil(to)); ++i) {
            const double w = std::min<double>(to, i + 1) - std::max<double>(from, i);
            if (w > 0) take(i, w / step);
        }
    };
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < size; ++x)
            weights(x, [&](int i, double w) {
                for (int k = 0; k < 4; ++k)
                    rows[(static_cast<size_t>(y) * size + x) * 4 + k] += w * in.At(i, y)[k];
            });
    PixelImage out{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double sum[4] = {0, 0, 0, 0};
            weights(y, [&](int i, double w) {
                for (int k = 0; k < 4; ++k)
                    sum[k] += w * rows[(static_cast<size_t>(i) * size + x) * 4 + k];
            });
            for (int k = 0; k < 4; ++k)
                out.rgba[(static_cast<size_t>(y) * size + x) * 4 + k] =
                    static_cast<uint8_t>(std::clamp(std::lround(sum[k]), 0L, 255L));
        }
    return out;
}

// An icon file holding one PNG (every browser reads PNG entries).
bool WriteIco(const fs::path& png, int size, const fs::path& ico, std::string& error) {
    std::ifstream in(png, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (!in.good() && !in.eof()) {
        error = png.string() + ": can't read it back";
        return false;
    }
    auto u16 = [](std::string& s, unsigned v) { s += char(v & 255), s += char(v >> 8 & 255); };
    auto u32 = [&](std::string& s, unsigned v) { u16(s, v & 0xffff), u16(s, v >> 16); };
    std::string head;
    u16(head, 0), u16(head, 1), u16(head, 1);  // reserved, an icon, one image
    head += char(size & 255), head += char(size & 255), head += '\0', head += '\0';
    u16(head, 1), u16(head, 32);  // planes, bits per pixel
    u32(head, static_cast<unsigned>(bytes.size())), u32(head, 6 + 16);
    std::ofstream out(ico, std::ios::binary | std::ios::trunc);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = ico.string() + ": can't write the icon file";
        return false;
    }
    return true;
}

// The stack: four nuts of different colours on a screw, each turned a little from the one
// under it as a player's stack would be.
void BuildStack(const GameAssets& assets) {
    auto part = [](const std::string& name, const Mesh& mesh, const Material* material,
                   Vector3 position, float degrees) {
        GameObject* obj = GameObject::Create(name);
        obj->transform.SetPosition(position);
        obj->transform.SetEulerAngles({0, degrees, 0});
        auto* r = obj->AddComponent<MeshRenderer>();
        r->mesh = &mesh;
        r->material = material;
    };
    part("Rod", assets.meshes.rod, &assets.screwMaterial, {0, 0, 0}, 0);
    part("Base", assets.meshes.base, &assets.screwMaterial, {0, 0, 0}, 0);
    const int colours[] = {1, 0, 3, 5};  // red, blue, yellow, green from the bottom
    for (int i = 0; i < 4; ++i)
        part("Nut", assets.meshes.nut, assets.nutMaterialSo.GetMaterial(colours[i]),
             {0, BoardTemplates::NutStartHeight + BoardTemplates::NutOffset * i, 0},
             12.0f + 17.0f * i);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: threadlock-icons OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    fs::create_directories(out, ec);
    std::string error;
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "threadlock-icons: %s\n", what.c_str());
        return 1;
    };
    if (ec) return fail(out.string() + ": " + ec.message());

    const fs::path assetsDir = GameAssets::DefaultAssetsDir();
    auto assets = GameAssets::Load(assetsDir, "", error);
    if (!assets) return fail(error);
    Engine engine;
    OffscreenDriver driver(
        engine,
        {.width = DrawnSize, .height = DrawnSize, .render = {.font = GameAssets::Font(assetsDir)}});
    if (!driver.Init(error)) return fail("no offscreen GL ES context: " + error);
    BuildStack(*assets);
    GameObject* eye = GameObject::Create("Camera");
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 30;
    driver.Frame();

    // Looking a little down at the stack's middle from `distance` away.
    auto draw = [&](float distance) {
        const float pitch = 16, middle = 0.95f;
        const float r = pitch * 3.14159265f / 180;
        eye->transform.SetPosition({0, middle + distance * std::sin(r), -distance * std::cos(r)});
        eye->transform.SetEulerAngles({pitch, 0, 0});
        driver.RenderNow();
        return driver.Renderer().ReadPixels();
    };
    struct Icon {
        std::string name;
        int size;
    };
    // The whole square, and the middle circle a mask keeps (its radius two fifths of the side).
    const PixelImage full = draw(4.1f), masked = draw(5.9f);
    if (full.Empty() || masked.Empty()) return fail("the renderer drew no pixels");
    for (const auto& [image, icons] :
         {std::pair{&full, std::vector<Icon>{{"icon-192.png", 192},
                                             {"icon-512.png", 512},
                                             {"apple-touch-icon.png", 180},
                                             {"favicon-32.png", 32}}},
          std::pair{&masked, std::vector<Icon>{{"icon-maskable-192.png", 192},
                                               {"icon-maskable-512.png", 512}}}})
        for (const Icon& icon : icons)
            if (!Screenshot::WritePng(Shrink(*image, icon.size), (out / icon.name).string(), error))
                return fail(error);
    if (!WriteIco(out / "favicon-32.png", 32, out / "favicon.ico", error)) return fail(error);
    fs::remove(out / "favicon-32.png", ec);
    std::printf("threadlock-icons: wrote %s\n", out.string().c_str());
    return 0;
}
