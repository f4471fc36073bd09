#pragma once
// The interface's font: one TrueType face rendered into a signed-distance atlas, and the
// layout of a text in a rectangle.
//
// Distance fields keep glyphs sharp at every size from one small atlas: the atlas holds each
// glyph at BaseSize pixels a line, and the shader draws its edge where the stored distance
// crosses one half, whatever the scale. Glyphs: printable ASCII, Latin-1 and a few symbols
// (ellipsis, bullet, arrows, check mark, cross, euro, and the shapes circle, square, triangle,
// heavy cross, diamond and star); anything else is drawn as '?'.
//
// The face is rendered when the game is built (FontAtlasBaker), not when it starts: the
// distance fields take a tenth of a second or more, and a font rasteriser is not made for
// files it did not expect. The game reads the baked atlas, checked against the size and
// checksum the build recorded (CheckedFile), and decodes it with every count and rectangle
// checked against the file. The baked file, little-endian:
//   "SDFA", version 1; base size (f32), padding (i32); atlas width, height (u32);
//   scale: font units to atlas pixels (f32); ascent in atlas pixels (f32);
//   glyph count (u32), then per glyph, by rising codepoint: codepoint (u32), face glyph index
//     (i32), advance, left, top, width, height (f32, atlas pixels), atlas x, y (i32);
//   kerning pair count (u32), then per pair, sorted: first and second glyph index (i32),
//     the kerning in font units (i32);
//   the atlas, one byte a pixel, rows from the top, each row stored as its difference from
//   the row above (mod 256), which the host's compression packs a third tighter.
//
// Layout units are the caller's (canvas units for the interface, pixels for overlays), y up:
// a text of size s has lines s apart, wraps at spaces to the rectangle's width (a word that
// is wider than the rectangle stands on its own line and overflows), keeps '\n' as a break,
// and is aligned as a block in the rectangle; it may overflow the rectangle vertically.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/Core/CheckedFile.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Rect.h"
#include "Platform/Render/TextAlignment.h"

class FontAtlas {
public:
    static constexpr float BaseSize = 44.0f;  // pixels a line in the atlas
    static constexpr int Padding = 6;         // distance field margin around each glyph, pixels

    // Reads a baked atlas in place of any earlier one, once the file matches the size and
    // checksum the build recorded; false with a message naming the file, and then no font is
    // loaded.
    bool Load(const CheckedFile& file, std::string& error);
    // The same from the file's bytes, named `source` in messages ("<source>: <problem>").
    bool Decode(std::string_view bytes, std::string_view source, std::string& error);
    // The baked file's bytes for this atlas (what Decode reads).
    std::string Encode() const;
    bool Loaded() const { return !_pixels.empty(); }

    // The atlas: one byte a pixel, rows from the top.
    int AtlasWidth() const { return _atlasWidth; }
    int AtlasHeight() const { return _atlasHeight; }
    const std::vector<uint8_t>& AtlasPixels() const { return _pixels; }

    struct PlacedGlyph {
        Vector2 min, max;      // the quad, in layout units, y up
        Vector2 uvMin, uvMax;  // in the atlas; uvMin.y is the quad's top edge
    };
    // The glyph quads of a text set in a rectangle at a size (see above).
    std::vector<PlacedGlyph> Layout(std::string_view utf8, const Rect& rect, float size,
                                    TextAlignment alignment) const;
    // The width of one line of text at a size (breaks ignored).
    float LineWidth(std::string_view utf8, float size) const;

private:
    friend struct FontAtlasBaker;

    struct Glyph {
        float advance = 0;                      // atlas pixels
        float left = 0, top = 0, w = 0, h = 0;  // bitmap offset from the pen (top is up) and size
        int atlasX = 0, atlasY = 0;
        int index = 0;  // glyph index in the face, for kerning
    };
    const Glyph& Find(uint32_t codepoint) const;
    float Kern(const Glyph& a, const Glyph& b) const;

    void Clear();

    std::unordered_map<uint32_t, Glyph> _glyphs;
    // The face's kerning between glyph indices (font units), sorted, zeros left out.
    std::vector<std::pair<uint64_t, int32_t>> _kerning;
    std::vector<uint8_t> _pixels;
    int _atlasWidth = 0, _atlasHeight = 0;
    float _scale = 1;   // font units to atlas pixels
    float _ascent = 0;  // atlas pixels above the baseline
};
