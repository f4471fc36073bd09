// The browser side of the figures in bench/web (figures.cjs opens this page): in the page, as
// the game runs there,
//   pack    the shipped level pack read and checked (LevelDataFile::LoadPack of its pack.bin),
//           and the whole of the game's assets loaded (GameAssets::Load), each timed over
//           several runs;
//   start   the font's baked atlas read and checked, the WebGL context and the renderer made,
//           the first frame;
//   frame   the level scene of bench/render's BM_LevelSceneFrame (level 10, 5 s in, a nut
//           moved every frame so the shadow map is redrawn) stepped and drawn on WebGL 2,
//           each frame finished (a pixel read back) before its time is taken.
// Each figure is one console line, "bench: NAME {json}", and "bench: done" ends the run.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/App/WebDriver.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"
#include "Platform/Render/FontAtlas.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Scenes/GameScenes.h"
#include "Scripts/Data/Level System/LevelDataFile.h"
#include "Scripts/Nuts/SingleNut.h"

namespace {
const std::string Assets = "/Assets";

// The median, the fastest and the slowest of the times, in ms, as a JSON object.
std::string Summary(std::vector<double> ms, const std::string& extra = "") {
    std::sort(ms.begin(), ms.end());
    const double median =
        ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    char line[200];
    std::snprintf(line, sizeof line,
                  "{\"runs\":%zu,\"median_ms\":%.2f,\"min_ms\":%.2f,\"max_ms\":%.2f%s}", ms.size(),
                  median, ms.front(), ms.back(), extra.c_str());
    return line;
}

void Report(const std::string& name, const std::string& json) {
    std::printf("bench: %s %s\n", name.c_str(), json.c_str());
    std::fflush(stdout);
}

void TimeLoading() {
    std::vector<double> pack, assets;
    size_t levels = 0;
    for (int run = 0; run < 10; ++run) {
        double start = emscripten_get_now();
        auto loaded = LevelDataFile::LoadPack(Assets + "/Levels");
        pack.push_back(emscripten_get_now() - start);
        if (!loaded) {
            Report("error", "\"" + loaded.Error() + "\"");
            return;
        }
        levels = loaded.Value().levelDatas.size() + loaded.Value().secondaryLevelDatas.size();
        std::string error;
        start = emscripten_get_now();
        auto all = GameAssets::Load(Assets, {}, error);
        assets.push_back(emscripten_get_now() - start);
        if (!all) {
            Report("error", "\"" + error + "\"");
            return;
        }
    }
    // The first run is the one a player waits for at start; the rest are warm.
    Report("pack", Summary(pack, ",\"first_ms\":" + std::to_string(pack.front()) +
                                     ",\"levels\":" + std::to_string(levels)));
    Report("assets", Summary(assets, ",\"first_ms\":" + std::to_string(assets.front())));
}

struct FrameBench {
    Engine engine;
    std::unique_ptr<WebDriver> driver;
    std::unique_ptr<GameContent> content;
    Transform* moving = nullptr;
    float nudge = 0.01f;
    int frame = 0;
    std::vector<double> work, between;
    double last = 0;
};
FrameBench* bench = nullptr;
void WaitForFrame();
constexpr int WarmFrames = 30, Frames = 300;

void BenchFrame(void*) {
    FrameBench& b = *bench;
    const double start = emscripten_get_now();
    if (b.frame > WarmFrames) b.between.push_back(start - b.last);
    b.last = start;
    if (b.moving) b.moving->SetPosition(b.moving->Position() + Vector3(b.nudge = -b.nudge, 0, 0));
    b.engine.RunFrame(Time::FixedStepNs);  // steps and draws (the driver's draw hook)
    WaitForFrame();
    if (b.frame >= WarmFrames) b.work.push_back(emscripten_get_now() - start);
    if (++b.frame < WarmFrames + Frames) return;
    Report("frame", Summary(b.work, ",\"width\":" + std::to_string(Screen::width()) +
                                        ",\"height\":" + std::to_string(Screen::height())));
    Report("frame_interval", Summary(b.between));
    Report("done", "{}");
    emscripten_cancel_main_loop();
}

// A frame's pixels read back: that waits for the frame to be finished (a WebGL finish does
// not wait).
void WaitForFrame() {
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}
}  // namespace

int main() {
    TimeLoading();
    bench = new FrameBench();
    std::string error;
    // The start after the assets, as the game's page makes it: the font's baked atlas read
    // and checked (the driver does it again), the WebGL context and the renderer, then the
    // first frame.
    const CheckedFile fontFile = GameAssets::Font(Assets);
    double start = emscripten_get_now();
    FontAtlas font;
    const bool fontRead = font.Load(fontFile, error);
    const double fontMs = emscripten_get_now() - start;
    auto assets = GameAssets::Load(Assets, {}, error);
    bench->driver = std::make_unique<WebDriver>(
        bench->engine, WebConfig{.render = {.font = fontFile, .fontRequired = true}});
    start = emscripten_get_now();
    if (!fontRead || !assets || !bench->driver->Init(error)) {
        Report("error", "\"" + error + "\"");
        return 1;
    }
    const double initMs = emscripten_get_now() - start;
    PlayerPrefs::SetInt("Level", 10);
    bench->content = RegisterGameScenes(bench->engine, std::move(assets));
    start = emscripten_get_now();
    bench->engine.Boot(0);
    bench->engine.RunFrame(Time::FixedStepNs);
    WaitForFrame();
    char line[200];
    std::snprintf(line, sizeof line,
                  "{\"font_ms\":%.1f,\"driver_init_ms\":%.1f,\"boot_and_first_frame_ms\":%.1f}",
                  fontMs, initMs, emscripten_get_now() - start);
    Report("start", line);
    // 5 s into the level, as the native figure is taken (each step drawn, as in the page).
    bench->engine.RunUntil(5.0);
    for (GameObject* obj : World::AllObjects())
        if (obj->GetComponent<SingleNut>()) bench->moving = &obj->transform;
    emscripten_set_main_loop_arg(BenchFrame, nullptr, 0, false);
    return 0;
}
