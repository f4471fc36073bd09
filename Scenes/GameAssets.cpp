#include "Scenes/GameAssets.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "BakedFont.h"  // made with the font's atlas (tools/bake)
#include "Scripts/Shop/ThemeTable.h"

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

// A tune of short notes, each struck as a small bell (its octave and a touch of the twelfth
// above it) and left to ring under the next one; buzz gives a hollow square-ish tone instead,
// for a sound that says no.
struct Note {
    float hz;
    float startSeconds;
    float seconds;
};
AudioClip Tune(const char* name, std::initializer_list<Note> notes, float gain, bool buzz = false) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = 44100;
    float end = 0;
    for (const Note& n : notes) end = std::max(end, n.startSeconds + n.seconds);
    const int total = static_cast<int>(end * static_cast<float>(clip.sampleRate));
    std::vector<double> mix(static_cast<size_t>(total), 0.0);
    for (const Note& n : notes) {
        const int first = static_cast<int>(n.startSeconds * static_cast<float>(clip.sampleRate));
        const int count = static_cast<int>(n.seconds * static_cast<float>(clip.sampleRate));
        for (int i = 0; i < count && first + i < total; ++i) {
            const double t = static_cast<double>(i) / clip.sampleRate;
            const double u = static_cast<double>(i) / count;
            const double w = 2 * M_PI * n.hz * t;
            double v = buzz ? std::sin(w) + std::sin(3 * w) / 3 + std::sin(5 * w) / 5
                            : std::sin(w) + 0.3 * std::sin(2 * w) + 0.12 * std::sin(3 * w);
            v /= buzz ? 1.53 : 1.42;
            const double attack = std::min(1.0, t / 0.005);
            mix[static_cast<size_t>(first + i)] += v * attack * std::exp(-4.0 * u) * gain;
        }
    }
    clip.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(std::clamp(mix[i], -1.0, 1.0) * 32767.0);
    return clip;
}
}  // namespace

namespace {
template <class T>
const T& At(const std::vector<T>& looks, int number) {
    assert(!looks.empty() && "the theme looks are read by GameAssets::Load");
    return number > 0 && number < static_cast<int>(looks.size())
               ? looks[static_cast<size_t>(number)]
               : looks[0];
}
}  // namespace

const NutMaterialSo& GameAssets::NutSet(int number) const {
    return At(nutSets, number);
}

const BoardLookSo& GameAssets::BoardLook(int number) const {
    return At(boardLooks, number);
}

std::filesystem::path GameAssets::DefaultAssetsDir() {
    // A variable that is set but empty counts as unset.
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
    // Every look the shop sells, today's first of each kind.
    for (const ThemeEntry& theme : ThemeTable::Themes) {
        const std::filesystem::path file = assetsDir / theme.look;
        if (theme.kind == ThemeKind::NutSet) {
            auto set = NutMaterialSo::Load(file, error);
            if (!set) return nullptr;
            assets->nutSets.push_back(std::move(*set));
        } else {
            auto look = BoardLookSo::Load(file, error);
            if (!look) return nullptr;
            assets->boardLooks.push_back(std::move(*look));
        }
    }
    assets->nutMaterialSo = assets->nutSets[0];
    assets->screwMaterial = assets->boardLooks[0].screw;
    assets->plateMaterial = assets->boardLooks[0].plate;
    assets->pickNutSound = Synth("pickNutSound", 880, 1320, 0.09f, 0.35f);
    assets->placeNutSound = Synth("placeNutSound", 660, 440, 0.11f, 0.5f);
    // A finished screw rings twice, upwards; a win climbs the major chord to its octave; a loss
    // steps down; a button ticks; a refused move buzzes twice, low.
    assets->screwCompletedSound =
        Tune("screwCompletedSound", {{1318.5f, 0.0f, 0.22f}, {1760.0f, 0.09f, 0.3f}}, 0.32f);
    assets->winSound = Tune("winSound",
                            {{523.3f, 0.0f, 0.25f},
                             {659.3f, 0.11f, 0.25f},
                             {784.0f, 0.22f, 0.25f},
                             {1046.5f, 0.33f, 0.55f}},
                            0.3f);
    assets->loseSound = Tune(
        "loseSound", {{392.0f, 0.0f, 0.3f}, {329.6f, 0.18f, 0.3f}, {261.6f, 0.36f, 0.55f}}, 0.3f);
    assets->buttonClickSound = Synth("buttonClickSound", 1900, 1500, 0.035f, 0.2f);
    assets->refusedMoveSound =
        Tune("refusedMoveSound", {{155.6f, 0.0f, 0.08f}, {146.8f, 0.11f, 0.1f}}, 0.45f, true);
    return assets;
}
