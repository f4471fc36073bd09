// Every look the shop sells can be played by every player: on each nut set, each colour keeps
// its symbol and the symbol stands out from its nut, for normal colour vision and for the three
// kinds of colour blindness; the colours stand apart from one another, from the hint's marker
// and from every board's plate; a board's screws stand out from its plate. (How they look once
// lit and drawn is checked in tests/Scenes/RenderTest.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "Platform/App/Engine.h"
#include "Scenes/GameAssets.h"
#include "Scripts/Data/NutSymbols.h"
#include "Scripts/Shop/ThemeTable.h"
#include "tests/Support/ColourVision.h"

namespace {
// WCAG 2.1's least contrast for a graphic that must be seen (1.4.11); a little less under a
// simulated full colour blindness, which darkens some colours for good.
constexpr double SymbolContrast = 3.0, SymbolContrastColourBlind = 2.5;
// CIE 1976 colour differences: a glance tells these apart.
constexpr double ColoursApart = 20, NutFromPlate = 20, ScrewFromPlate = 15;

const GameAssets& Assets() {
    static const auto assets = [] {
        std::string error;
        auto a = GameAssets::Load(THREADLOCK_SOURCE_DIR "/Assets", "", error);
        EXPECT_TRUE(a) << error;
        return a;
    }();
    return *assets;
}

glm::vec3 Rgb(const Material& m) {
    return glm::vec3(m.color);
}
}  // namespace

TEST(ColourVision, MatchesTheKnownFigures) {
    // White and black stay as they are; a pure red loses much of its light to a protanope.
    for (Vision v : AllVisions) {
        EXPECT_NEAR(glm::length(Seen(v, {1, 1, 1}) - glm::vec3(1)), 0, 0.01) << Name(v);
        EXPECT_NEAR(glm::length(Seen(v, {0, 0, 0})), 0, 1e-6) << Name(v);
    }
    EXPECT_LT(NutSymbols::Luminance(Seen(Vision::Protanopia, {1, 0, 0})),
              0.6 * NutSymbols::Luminance({1, 0, 0}));
    EXPECT_NEAR(DeltaE({1, 1, 1}, {0, 0, 0}), 100, 0.1);
    // Red and green, far apart to most, are close to a deuteranope.
    EXPECT_GT(DeltaE({0.8f, 0.3f, 0.1f}, {0.45f, 0.5f, 0.1f}), 30);
    EXPECT_LT(DeltaE(Seen(Vision::Deuteranopia, {0.8f, 0.3f, 0.1f}),
                     Seen(Vision::Deuteranopia, {0.45f, 0.5f, 0.1f})),
              15);
}

TEST(ThemeLooks, EveryNutSetKeepsItsSymbolsLegibleForEveryEye) {
    const GameAssets& a = Assets();
    for (const ThemeEntry& t : ThemeTable::Themes) {
        if (t.kind != ThemeKind::NutSet) continue;
        SCOPED_TRACE(std::string(t.key));
        const auto& materials = a.NutSet(t.number).nutMaterials;
        ASSERT_EQ(materials.size(), 6u);
        for (size_t level = 0; level < materials.size(); ++level) {
            const Material& m = materials[level];
            // Colour k wears shape k + 1 in every set.
            EXPECT_EQ(NutSymbols::PatternOf(m.shader), static_cast<int>(level) + 1) << m.name;
            const glm::vec3 body = Rgb(m), ink = NutSymbols::InkFor(body);
            for (Vision v : AllVisions) {
                const double need =
                    v == Vision::Normal ? SymbolContrast : SymbolContrastColourBlind;
                EXPECT_GE(NutSymbols::Contrast(Seen(v, body), Seen(v, ink)), need)
                    << m.name << "'s symbol, " << Name(v);
            }
            for (size_t other = 0; other < level; ++other)
                EXPECT_GE(DeltaE(body, Rgb(materials[other])), ColoursApart)
                    << m.name << " and " << materials[other].name;
            EXPECT_GE(DeltaE(body, Rgb(a.hintMaterial)), ColoursApart) << m.name << " and the hint";
            for (const BoardLookSo& board : a.boardLooks)
                EXPECT_GE(DeltaE(body, Rgb(board.plate)), NutFromPlate)
                    << m.name << " on the plate " << fmt::format("{}", board.plate.color.r);
        }
    }
}

TEST(ThemeLooks, EveryBoardsScrewsStandOutFromItsPlate) {
    const GameAssets& a = Assets();
    for (const ThemeEntry& t : ThemeTable::Themes) {
        if (t.kind != ThemeKind::Board) continue;
        SCOPED_TRACE(std::string(t.key));
        const BoardLookSo& look = a.BoardLook(t.number);
        EXPECT_GE(DeltaE(Rgb(look.screw), Rgb(look.plate)), ScrewFromPlate);
        // A finished screw's gold and a refusal's red stand out from the plain metal.
        EXPECT_GE(DeltaE(Rgb(a.completedMaterial), Rgb(look.screw)), ColoursApart);
        EXPECT_GE(DeltaE(Rgb(a.refusedMaterial), Rgb(look.screw)), ColoursApart);
        EXPECT_EQ(look.backdropBottom.a, 1.0f);
        EXPECT_EQ(look.backdropTop.a, 1.0f);
    }
}
