#pragma once
// The interface's font: one TrueType face rendered once into a signed-distance atlas, and
// the layout of a text in a rectangle.
//
// Distance fields keep glyphs sharp at every size from one small atlas: the atlas holds each
// glyph at BaseSize pixels a line, and the shader draws its edge where the stored distance
// crosses one half, whatever the scale. Glyphs: printable ASCII, Latin-1 and a few symbols
// (ellipsis, bullet, arrows, check mark, cross, euro, and the shapes circle, square, triangle,
// heavy cross, diamond and star); anything else is drawn as '?'.
//
// Layout units are the caller's (canvas units for the interface, pixels for overlays), y up:
// a text of size s has lines s apart, wraps at spaces to the rectangle's width (a word that
// is wider than the rectangle stands on its own line and overflows), keeps '\n' as a break,
// and is aligned as a block in the rectangle; it may overflow the rectangle vertically.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Core/Rect.h"
#include "Platform/Render/TextAlignment.h"

class FontAtlas {
public:
    static constexpr float BaseSize = 44.0f;  // pixels a line in the atlas
    static constexpr int Padding = 6;         // distance field margin around each glyph, pixels

    FontAtlas();
    ~FontAtlas();

    // Reads the font file and builds the atlas in place of any earlier one; false with a
    // message naming the file, and then no font is loaded.
    bool Load(const std::string& path, std::string& error);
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
    struct Glyph {
        float advance = 0;                      // atlas pixels
        float left = 0, top = 0, w = 0, h = 0;  // bitmap offset from the pen (top is up) and size
        int atlasX = 0, atlasY = 0;
        int index = 0;  // glyph index in the face, for kerning
    };
    const Glyph& Find(uint32_t codepoint) const;
    float Kern(const Glyph& a, const Glyph& b) const;

    struct Face;
    std::unique_ptr<Face> _face;
    std::unordered_map<uint32_t, Glyph> _glyphs;
    std::vector<uint8_t> _pixels;
    int _atlasWidth = 0, _atlasHeight = 0;
    float _scale = 1;   // font units to atlas pixels
    float _ascent = 0;  // atlas pixels above the baseline
};
