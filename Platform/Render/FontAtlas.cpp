/*
 * Converts a baked distance-field atlas to and from bytes and turns UTF-8 text into textured
 * quads. Encode and Decode mirror each other field by field, so a change to one needs the same
 * change in the other. Decode fills the glyph and kerning tables as it checks them and the pixels
 * last; Loaded looks at the pixels, so the text methods see either a whole font or none. Measuring
 * and layout share Find and Kern.
 */
#include "Platform/Render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <fmt/format.h>

#include "Platform/Core/ByteFields.h"

namespace {
constexpr std::string_view Magic = "SDFA";
constexpr uint32_t FileVersion = 1;

// Decodes one UTF-8 sequence at i; a broken sequence reads as U+FFFD and moves one byte on.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80           ? 0
                      : (c >> 5) == 0x6  ? 1
                      : (c >> 4) == 0xe  ? 2
                      : (c >> 3) == 0x1e ? 3
                                         : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    // The last following byte is at i + extra, so a sequence cut off by the end of the text stops
    // here, before the loop could read past it.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xfffd;
    }
    // The mask keeps the lead byte's payload, and each following byte adds six bits: E2 80 A6 goes
    // 0x2, 0x80, 0x2026.
    uint32_t cp = c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((cc >> 6) != 0x2) {
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (cc & 0x3f);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

std::vector<uint32_t> Codepoints(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) out.push_back(NextCodepoint(s, i));
    return out;
}
}  // namespace

void FontAtlas::Clear() {
    _glyphs.clear();
    _kerning.clear();
    _pixels.clear();
    _atlasWidth = _atlasHeight = 0;
    _scale = 1;
    _ascent = 0;
}

bool FontAtlas::Load(const CheckedFile& file, std::string& error) {
    Clear();
    std::string bytes;
    if (!file.Read(bytes, error)) return false;
    return Decode(bytes, file.path.string(), error);
}

std::string FontAtlas::Encode() const {
    ByteWriter file;
    auto put = [&file](auto value) { file.Put(value); };
    std::string& out = file.bytes;
    out += Magic;
    put(FileVersion);
    put(BaseSize);
    put(static_cast<int32_t>(Padding));
    put(static_cast<uint32_t>(_atlasWidth));
    put(static_cast<uint32_t>(_atlasHeight));
    put(_scale);
    put(_ascent);
    // The hash map has no order of its own, and Decode refuses codepoints that don't rise.
    std::vector<uint32_t> codepoints;
    for (const auto& [cp, g] : _glyphs) codepoints.push_back(cp);
    std::sort(codepoints.begin(), codepoints.end());
    put(static_cast<uint32_t>(codepoints.size()));
    for (uint32_t cp : codepoints) {
        const Glyph& g = _glyphs.at(cp);
        put(cp);
        put(static_cast<int32_t>(g.index));
        for (float f : {g.advance, g.left, g.top, g.w, g.h}) put(f);
        put(static_cast<int32_t>(g.atlasX));
        put(static_cast<int32_t>(g.atlasY));
    }
    put(static_cast<uint32_t>(_kerning.size()));
    for (const auto& [pair, kern] : _kerning) {
        put(static_cast<int32_t>(pair >> 32));
        put(static_cast<int32_t>(pair & 0xffffffffu));
        put(kern);
    }
    // The cast to a byte wraps: 10 below 250 is -240, stored as 16, and Decode's 250 + 16 = 266
    // wraps back to 10. The top row has nothing above it and is stored as it is.
    const size_t w = static_cast<size_t>(_atlasWidth);
    for (size_t i = 0; i < _pixels.size(); ++i)
        out.push_back(static_cast<char>(_pixels[i] - (i >= w ? _pixels[i - w] : 0)));
    return out;
}

namespace {
// Needed beside the range checks, since a NaN makes comparisons such as w < 0 false and would pass
// them.
bool Finite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}
}  // namespace

bool FontAtlas::Decode(std::string_view bytes, std::string_view source, std::string& error) {
    Clear();
    // The tables are filled while the file is still being checked, so a failure part way has to
    // empty them again.
    auto fail = [&](std::string problem) {
        Clear();
        error = std::string(source) + ": " + problem;
        return false;
    };
    ByteReader in(bytes);
    if (!bytes.starts_with(Magic) || !in.Skip(Magic.size()))
        return fail("not a baked font atlas (it does not start with \"SDFA\")");
    const std::string cut = "cut short in its ";
    uint32_t version = 0;
    if (!in.Take(version)) return fail(cut + "header");
    if (version != FileVersion)
        return fail(fmt::format("version {} of the baked atlas; this build reads version {}",
                                version, FileVersion));
    float baseSize = 0, scale = 0, ascent = 0;
    int32_t padding = 0;
    uint32_t width = 0, height = 0;
    if (!in.Take(baseSize) || !in.Take(padding) || !in.Take(width) || !in.Take(height) ||
        !in.Take(scale) || !in.Take(ascent))
        return fail(cut + "header");
    // Layout scales by this build's BaseSize, so glyphs baked at another size would come out too
    // large or too small.
    if (baseSize != BaseSize || padding != Padding)
        return fail(
            fmt::format("baked at {} pixels a line with {} of padding; this build draws "
                        "from {} and {}",
                        baseSize, padding, BaseSize, Padding));
    constexpr uint32_t MaxSide = 8192;
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
        return fail(fmt::format("an atlas of {} x {} pixels (each side is 1 to {})", width, height,
                                MaxSide));
    if (!Finite({scale, ascent}) || scale <= 0)
        return fail(fmt::format("scale {} or ascent {} is not a usable number", scale, ascent));

    // Each glyph record is nine 4-byte fields, 36 bytes, and each pair three, 12. Dividing what is
    // left avoids an overflowing product: 100 bytes hold at most 2 glyphs. Once a count passes,
    // the reads in its loop have their bytes, which is why their results are not tested.
    constexpr size_t GlyphBytes = 9 * 4, PairBytes = 3 * 4;
    uint32_t glyphCount = 0;
    if (!in.Take(glyphCount) || glyphCount > in.Left() / GlyphBytes) return fail(cut + "glyphs");
    uint32_t previous = 0;
    for (uint32_t i = 0; i < glyphCount; ++i) {
        uint32_t cp = 0;
        Glyph g;
        int32_t index = 0, x = 0, y = 0;
        in.Take(cp);
        in.Take(index);
        for (float* f : {&g.advance, &g.left, &g.top, &g.w, &g.h}) in.Take(*f);
        in.Take(x);
        in.Take(y);
        const std::string at = fmt::format("glyphs[{}] (U+{:04X})", i, cp);
        // A width of zero is allowed: it skips the rectangle check, and Layout gives such a glyph
        // no quad.
        if (!Finite({g.advance, g.left, g.top, g.w, g.h}) || g.w < 0 || g.h < 0)
            return fail(at + ": a size or offset that is not a usable number");
        // A glyph's rectangle lies in the atlas, whole pixels from its corner.
        if (g.w > 0 &&
            (x < 0 || y < 0 || g.w != std::floor(g.w) || g.h != std::floor(g.h) ||
             static_cast<double>(x) + g.w > width || static_cast<double>(y) + g.h > height))
            return fail(fmt::format("{}: its {} x {} rectangle at {}, {} leaves the {} x {} atlas",
                                    at, g.w, g.h, x, y, width, height));
        g.index = index;
        g.atlasX = x;
        g.atlasY = y;
        // In rising order, as Encode writes them: one reading of a file, and no codepoint twice.
        if (i > 0 && cp <= previous) return fail(at + ": out of order (the codepoints rise)");
        previous = cp;
        _glyphs.emplace(cp, g);
    }
    // Find falls back on this entry with at(), which throws if it is missing.
    if (!_glyphs.count('?'))
        return fail("glyphs: no '?', which stands for every character the atlas lacks");

    uint32_t pairCount = 0;
    if (!in.Take(pairCount) || pairCount > in.Left() / PairBytes)
        return fail(cut + "kerning pairs");
    _kerning.reserve(pairCount);
    for (uint32_t i = 0; i < pairCount; ++i) {
        int32_t first = 0, second = 0, kern = 0;
        in.Take(first);
        in.Take(second);
        in.Take(kern);
        // Through uint32_t first: a negative second index would otherwise extend its sign over the
        // first one's half.
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(first)) << 32) |
                             static_cast<uint32_t>(second);
        // Kern's binary search needs rising keys; refusing equal ones leaves one value a pair.
        if (!_kerning.empty() && key <= _kerning.back().first)
            return fail(fmt::format("kerning[{}]: pairs out of order", i));
        _kerning.emplace_back(key, kern);
    }

    const size_t area = static_cast<size_t>(width) * height;
    if (in.Left() != area)
        return fail(fmt::format("{} bytes of pixels for a {} x {} atlas of {}", in.Left(), width,
                                height, area));
    const std::string_view rows = in.Rest();
    // Runs from the top down, because each row is added to the one above after that row has been
    // restored.
    _pixels.resize(area);
    for (size_t i = 0; i < area; ++i)
        _pixels[i] = static_cast<uint8_t>(static_cast<uint8_t>(rows[i]) +
                                          (i >= width ? _pixels[i - width] : 0));
    _atlasWidth = static_cast<int>(width);
    _atlasHeight = static_cast<int>(height);
    _scale = scale;
    _ascent = ascent;
    return true;
}

const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
    if (auto it = _glyphs.find(codepoint); it != _glyphs.end()) return it->second;
    return _glyphs.at('?');
}

// The table is in font units, so the result is brought to atlas pixels, the unit of
// Glyph::advance; callers still scale it by size / BaseSize.
float FontAtlas::Kern(const Glyph& a, const Glyph& b) const {
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(a.index)) << 32) |
                         static_cast<uint32_t>(b.index);
    const auto it = std::lower_bound(_kerning.begin(), _kerning.end(), key,
                                     [](const auto& pair, uint64_t k) { return pair.first < k; });
    // lower_bound stops at the first key not below the wanted one, which may belong to another
    // pair; a pair not listed has no kerning.
    if (it == _kerning.end() || it->first != key) return 0;
    return static_cast<float>(it->second) * _scale;
}

float FontAtlas::LineWidth(std::string_view utf8, float size) const {
    if (!Loaded()) return 0;
    const float k = size / BaseSize;
    float width = 0;
    const Glyph* previous = nullptr;
    for (uint32_t cp : Codepoints(utf8)) {
        if (cp == '\n') continue;
        const Glyph& g = Find(cp);
        if (previous) width += Kern(*previous, g);
        width += g.advance;
        previous = &g;
    }
    return width * k;
}

std::vector<FontAtlas::PlacedGlyph> FontAtlas::Layout(std::string_view utf8, const Rect& rect,
                                                      float size, TextAlignment alignment) const {
    std::vector<PlacedGlyph> out;
    if (!Loaded() || size <= 0) return out;
    const float k = size / BaseSize;
    const std::vector<uint32_t> text = Codepoints(utf8);

    // Break into lines: [begin, end) ranges of codepoints.
    std::vector<std::pair<size_t, size_t>> lines;
    // Adds up kerning and advances as the placing loop below does, so centred and right-aligned
    // lines end where they were measured to. The result is in layout units.
    auto widthOf = [&](size_t b, size_t e) {
        float w = 0;
        const Glyph* previous = nullptr;
        for (size_t i = b; i < e; ++i) {
            const Glyph& g = Find(text[i]);
            if (previous) w += Kern(*previous, g);
            w += g.advance;
            previous = &g;
        }
        return w * k;
    };
    size_t lineStart = 0;
    // With <=, an empty text still makes one empty line and "a\n" makes two, the second empty;
    // such lines count in the block's height.
    while (lineStart <= text.size()) {
        size_t hardEnd = lineStart;
        while (hardEnd < text.size() && text[hardEnd] != '\n') ++hardEnd;
        size_t b = lineStart;
        // Takes the longest run of words that fits. For "aa bb cc" with room for five characters,
        // the ends tried are 2, 5 and 8; 8 is too wide, so the line is [0, 5) and the next starts
        // at 6.
        while (true) {
            size_t e = b, lastFit = b;
            bool any = false;
            while (e <= hardEnd) {
                if (e == hardEnd || text[e] == ' ') {
                    // The first end is taken whatever its width, so an overlong word gets its line
                    // and b moves on each time. The small slack absorbs rounding when a line is
                    // just as wide as the rectangle.
                    if (!any || widthOf(b, e) <= rect.size.x + 1e-3f) {
                        lastFit = e;
                        any = true;
                    } else {
                        break;
                    }
                    if (e == hardEnd) break;
                }
                ++e;
            }
            lines.push_back({b, lastFit});
            if (lastFit >= hardEnd) break;
            b = lastFit + 1;  // the space that broke the line is dropped
        }
        lineStart = hardEnd + 1;
    }

    const float blockHeight = size * static_cast<float>(lines.size());
    float top;
    // y runs up, so top is the block's upper edge. In a rectangle from 0 to 100, two lines of size
    // 20 give 100 for upper, 40 for lower and 70 for the rest.
    switch (alignment) {
        case TextAlignment::UpperLeft:
        case TextAlignment::UpperCenter:
        case TextAlignment::UpperRight:
            top = rect.Max().y;
            break;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerCenter:
        case TextAlignment::LowerRight:
            top = rect.min.y + blockHeight;
            break;
        default:
            top = rect.Center().y + blockHeight * 0.5f;
    }
    // Needs TextAlignment's values to run left, centre, right in each group of three.
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const float atlasW = static_cast<float>(_atlasWidth), atlasH = static_cast<float>(_atlasHeight);
    for (size_t l = 0; l < lines.size(); ++l) {
        const auto [b, e] = lines[l];
        const float w = widthOf(b, e);
        float pen = column == 0   ? rect.min.x
                    : column == 1 ? rect.Center().x - w * 0.5f
                                  : rect.Max().x - w;
        // With _ascent 32 and size 22, k is 0.5, so the first baseline lies 16 below top and each
        // next one 22 lower.
        const float baseline = top - size * static_cast<float>(l) - _ascent * k;
        const Glyph* previous = nullptr;
        for (size_t i = b; i < e; ++i) {
            const Glyph& g = Find(text[i]);
            if (previous) pen += Kern(*previous, g) * k;
            if (g.w > 0) {
                PlacedGlyph p;
                p.min = {pen + g.left * k, baseline + (g.top - g.h) * k};
                p.max = {pen + (g.left + g.w) * k, baseline + g.top * k};
                p.uvMin = {static_cast<float>(g.atlasX) / atlasW,
                           static_cast<float>(g.atlasY) / atlasH};
                p.uvMax = {(static_cast<float>(g.atlasX) + g.w) / atlasW,
                           (static_cast<float>(g.atlasY) + g.h) / atlasH};
                out.push_back(p);
            }
            // The pen moves for glyphs without a bitmap too, which is what makes a space take up
            // room.
            pen += g.advance * k;
            previous = &g;
        }
    }
    return out;
}
