#include "Scenes/GameAssets.h"

#include <cmath>
#include <cstdlib>

#include "BakedFont.h"  // made with the font's atlas (tools/bake)

#ifndef THREADLOCK_ASSETS_DIR
#define THREADLOCK_ASSETS_DIR "Assets"
#endif

namespace {
// A short synthesised sound: a pitch glide with a quick attack and an exponential tail,
// plus a touch of a higher partial so it reads as a metallic tick.
AudioClip Synth(const char* name, float startHz, float endHz, float seconds, float partial) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = 44100;
    const int n = static_cast<int>(seconds * static_cast<float>(clip.sampleRate));
    clip.samples.resize(static_cast<size_t>(n));
    double phase = 0, phase2 = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / clip.sampleRate;
        double u = static_cast<double>(i) / n;
        double hz = startHz + (endHz - startHz) * u;
        phase += 2 * M_PI * hz / clip.sampleRate;
        phase2 += 2 * M_PI * hz * 2.76 / clip.sampleRate;
        double attack = std::min(1.0, t / 0.004);
        double env = attack * std::exp(-5.0 * u);
        double v = (std::sin(phase) + partial * std::sin(phase2)) / (1.0 + partial) * env * 0.6;
        clip.samples[static_cast<size_t>(i)] = static_cast<int16_t>(v * 32767.0);
    }
    return clip;
}
}  // namespace

std::filesystem::path GameAssets::DefaultAssetsDir() {
    if (const char* env = std::getenv("THREADLOCK_ASSETS"); env && *env) return env;
    return THREADLOCK_ASSETS_DIR;
}

CheckedFile GameAssets::Font(const std::filesystem::path& assetsDir) {
    return {assetsDir / "Fonts" / baked_font::FileName, baked_font::Bytes, baked_font::Crc32};
}

std::unique_ptr<GameAssets> GameAssets::Load(const std::filesystem::path& assetsDir,
                                             const std::filesystem::path& levelsDir,
                                             std::string& error) {
    auto assets = std::make_unique<GameAssets>();
    assets->assetsDir = assetsDir;
    auto pack = LevelDataFile::LoadPack(levelsDir.empty() ? assetsDir / "Levels" : levelsDir);
    if (!pack) {
        error = pack.Error();
        return nullptr;
    }
    assets->pack = std::move(pack).Value();
    auto tuning = NutAnimationSo::Load(assetsDir / "Tuning" / "NutAnimationSo.json", error);
    if (!tuning) return nullptr;
    assets->nutAnimationSo = *tuning;
    auto materials = NutMaterialSo::Load(assetsDir / "Materials" / "NutMaterialSo.json", error);
    if (!materials) return nullptr;
    assets->nutMaterialSo = std::move(*materials);
    assets->pickNutSound = Synth("pickNutSound", 880, 1320, 0.09f, 0.35f);
    assets->placeNutSound = Synth("placeNutSound", 660, 440, 0.11f, 0.5f);
    assets->winSound = Synth("winSound", 523, 1046, 0.6f, 0.2f);
    assets->loseSound = Synth("loseSound", 392, 196, 0.6f, 0.2f);
    return assets;
}
