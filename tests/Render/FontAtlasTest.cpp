// The font's atlas as the game ships it: baked at build time into what the font itself sets,
// and refused, naming the file, when the copy is not the one the build made.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "BakedFont.h"  // made with the atlas by the build (tools/bake)
#include "Platform/Render/FontAtlas.h"
#include "Platform/Render/FontAtlasBaker.h"

namespace fs = std::filesystem;

namespace {

// A folder of the test's own (other builds' tests may run beside it), removed by the test.
fs::path OwnFolder(const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// The game's font as the build ships it, with the size and checksum it recorded.
const CheckedFile Shipped{fs::path(THREADLOCK_SHIPPED_ASSETS) / "Fonts" / baked_font::FileName,
                          baked_font::Bytes, baked_font::Crc32};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool SamePlaces(const std::vector<FontAtlas::PlacedGlyph>& a,
                const std::vector<FontAtlas::PlacedGlyph>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

}  // namespace

// The shipped atlas sets every text as the font did when the game baked it at start: the
// same pixels, and the same quads to the bit (advances, kerning, the '?' of a missing glyph).
TEST(FontAtlas, TheShippedAtlasSetsTextsAsTheFontItself) {
    const CheckedFile& shipped = Shipped;
    FontAtlas baked, loaded;
    std::string error;
    ASSERT_TRUE(FontAtlasBaker::Bake(THREADLOCK_SOURCE_DIR "/Assets/Fonts/DejaVuSans-Bold.ttf",
                                     baked, error))
        << error;
    ASSERT_TRUE(loaded.Load(shipped, error)) << error;
    EXPECT_EQ(loaded.AtlasWidth(), baked.AtlasWidth());
    EXPECT_EQ(loaded.AtlasHeight(), baked.AtlasHeight());
    EXPECT_TRUE(loaded.AtlasPixels() == baked.AtlasPixels());
    EXPECT_EQ(loaded.Encode(), ReadAll(shipped.path));
    for (const char* text : {"AVATAR Wavy To. LT Yo", "Level 12\n+1,250", "Ça coûte 3 € … ✓",
                             "漢 → ?", "a very long line that wraps at the rectangle"})
        for (auto align : {TextAlignment::UpperLeft, TextAlignment::MiddleCenter}) {
            const Rect rect{{10, 20}, {300, 200}};
            EXPECT_TRUE(SamePlaces(loaded.Layout(text, rect, 37.5f, align),
                                   baked.Layout(text, rect, 37.5f, align)))
                << text;
            EXPECT_EQ(loaded.LineWidth(text, 37.5f), baked.LineWidth(text, 37.5f)) << text;
        }
}

TEST(FontAtlas, ACopyThatIsNotTheBuildsIsRefusedNamingTheFile) {
    const CheckedFile& shipped = Shipped;
    const std::string good = ReadAll(shipped.path);
    const fs::path folder = OwnFolder("threadlock-font-atlas-test");
    ASSERT_FALSE(folder.empty());
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    const struct {
        const char* what;
        std::string bytes;
        std::string says;
    } cases[] = {
        {"cut short", good.substr(0, good.size() - 1),
         "damaged: " + std::to_string(good.size() - 1) + " bytes, where the build made"},
        {"a byte changed", flipped, "damaged: its CRC-32 is"},
        {"a TrueType file in its place",
         ReadAll(THREADLOCK_SOURCE_DIR "/Assets/Fonts/DejaVuSans-Bold.ttf"), "damaged: "},
    };
    for (const auto& c : cases) {
        const fs::path copy = folder / "font.atlas";
        std::ofstream(copy, std::ios::binary) << c.bytes;
        FontAtlas atlas;
        std::string error;
        ASSERT_TRUE(atlas.Load(shipped, error)) << error;
        EXPECT_FALSE(atlas.Load({copy, shipped.bytes, shipped.crc32}, error)) << c.what;
        EXPECT_FALSE(atlas.Loaded()) << c.what << ": the earlier font is gone too";
        EXPECT_NE(error.find(copy.string() + ": " + c.says), std::string::npos)
            << c.what << ": " << error;
    }
    fs::remove_all(folder);
}

// Past its checksum, the file is still read field by field within its own bytes: a baked
// file from elsewhere is refused, never read out of bounds.
TEST(FontAtlas, AnAtlasOfBadFieldsIsRefusedNotRead) {
    const std::string good = ReadAll(Shipped.path);
    auto with = [&](size_t at, uint32_t value) {
        std::string bytes = good;
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    uint32_t glyphs = 0;
    std::memcpy(&glyphs, &good[32], 4);
    // The file less `count` bytes at `at`: a glyph's, with one glyph fewer counted.
    auto without = [&](size_t at, size_t count) {
        std::string bytes = good;
        bytes.erase(at, count);
        const uint32_t fewer = glyphs - 1;
        std::memcpy(&bytes[32], &fewer, 4);
        return bytes;
    };
    const size_t glyph = 36, kerning = 36 + glyphs * 36;  // glyph 0 is ' ', glyph 1 is '!'
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"no atlas", "SDFA", "font.atlas: cut short in its header"},
        {"another version", with(4, 2), "version 2 of the baked atlas"},
        {"another size", with(8, 0x42000000), "baked at 32 pixels a line"},
        {"a huge atlas", with(16, 1u << 20), "an atlas of 1048576 x 512 pixels"},
        {"more glyphs than bytes", with(32, 1u << 24), "cut short in its glyphs"},
        {"a glyph outside the atlas", with(glyph + 36 + 28, 1020), "glyphs[1] (U+0021): its"},
        {"glyphs out of order", with(glyph + 36, 0x10ffff), "glyphs[2] (U+0022): out of order"},
        {"no '?'", without(glyph + ('?' - ' ') * 36, 36), "no '?'"},
        {"kerning out of order", with(kerning + 4, 0x7fffffff), "kerning[1]: pairs out of order"},
        {"pixels missing", good.substr(0, good.size() - 1024), "bytes of pixels for a 1024 x 512"},
    };
    for (const auto& c : cases) {
        FontAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.Decode(c.bytes, "font.atlas", error)) << c.what;
        EXPECT_FALSE(atlas.Loaded()) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}
