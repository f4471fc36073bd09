#include "Platform/Render/FontAtlas.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "Platform/Core/Log.h"
#include "Platform/Core/TextFile.h"
#include "Platform/Core/Threads.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

struct FontAtlas::Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

namespace {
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
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xfffd;
    }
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

std::vector<uint32_t> Decode(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) out.push_back(NextCodepoint(s, i));
    return out;
}
}  // namespace

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& path, std::string& error) {
    // A load replaces whatever an earlier one left, and a failed one leaves no font at all:
    // no glyph of another face may outlive it.
    _face.reset();
    _glyphs.clear();
    _pixels.clear();
    _atlasWidth = _atlasHeight = 0;
    auto face = std::make_unique<Face>();
    std::string bytes;
    if (!ReadTextFile(path, bytes, error, TextFile::LargeFileLimit)) return false;
    face->bytes.assign(bytes.begin(), bytes.end());
    if (face->bytes.empty() || stbtt_GetNumberOfFonts(face->bytes.data()) < 1 ||
        !stbtt_InitFont(&face->info, face->bytes.data(),
                        stbtt_GetFontOffsetForIndex(face->bytes.data(), 0))) {
        error = path + ": not a TrueType font";
        return false;
    }
    _scale = stbtt_ScaleForPixelHeight(&face->info, BaseSize);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    _ascent = static_cast<float>(ascent) * _scale;

    std::vector<uint32_t> set;
    for (uint32_t c = 32; c < 127; ++c) set.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) set.push_back(c);
    for (uint32_t c : {0x2026u, 0x2022u, 0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2713u, 0x2715u,
                       0x20acu, 0xfffdu, 0x25cfu, 0x25a0u, 0x25b2u, 0x271au, 0x25c6u, 0x2605u})
        set.push_back(c);

    // The distance fields are the slow part of the start-up (stb_truetype measures every pixel
    // against every edge): the glyphs are shared out over a few threads, and packed in order
    // afterwards, so the atlas is the same whatever the number of threads.
    struct Bitmap {
        int index = 0;
        unsigned char* data = nullptr;
        int w = 0, h = 0, xoff = 0, yoff = 0;
    };
    std::vector<Bitmap> bitmaps(set.size());
    for (size_t i = 0; i < set.size(); ++i)
        bitmaps[i].index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(set[i]));
    const float onEdge = 128, distScale = 128.0f / Padding;
    const stbtt_fontinfo& info = face->info;
    std::atomic<size_t> next{0};
    auto bake = [&] {
        for (size_t i; (i = next.fetch_add(1)) < bitmaps.size();) {
            Bitmap& b = bitmaps[i];
            if (b.index == 0 && set[i] != ' ') continue;  // not in the face
            b.data = stbtt_GetGlyphSDF(&info, _scale, b.index, Padding,
                                       static_cast<unsigned char>(onEdge), distScale, &b.w, &b.h,
                                       &b.xoff, &b.yoff);
        }
    };
    {
        // Without threads to spare, this thread bakes whatever is left.
        std::vector<std::jthread> helpers;
        const unsigned wanted =
            HasThreads ? std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1 : 0;
        try {
            while (helpers.size() < wanted) helpers.emplace_back(bake);
        } catch (const std::system_error& e) {
            Log::Info(std::string("Font atlas: baked on fewer threads (") + e.what() + ")");
        }
        bake();
    }

    // Shelf packing into a 1024-wide atlas that grows downwards.
    _atlasWidth = 1024;
    int x = 0, y = 0, shelf = 0;
    for (size_t i = 0; i < set.size(); ++i) {
        const uint32_t cp = set[i];
        const Bitmap& b = bitmaps[i];
        if (b.index == 0 && cp != ' ') continue;
        Glyph g;
        g.index = b.index;
        int adv, lsb;
        stbtt_GetGlyphHMetrics(&face->info, b.index, &adv, &lsb);
        g.advance = static_cast<float>(adv) * _scale;
        if (b.data) {
            if (x + b.w + 1 > _atlasWidth) {
                x = 0;
                y += shelf + 1;
                shelf = 0;
            }
            g.atlasX = x;
            g.atlasY = y;
            g.w = static_cast<float>(b.w);
            g.h = static_cast<float>(b.h);
            g.left = static_cast<float>(b.xoff);
            g.top = static_cast<float>(-b.yoff);
            x += b.w + 1;
            shelf = std::max(shelf, b.h);
        }
        _glyphs[cp] = g;
    }
    _atlasHeight = 1;
    while (_atlasHeight < y + shelf + 1) _atlasHeight *= 2;
    _pixels.assign(static_cast<size_t>(_atlasWidth) * static_cast<size_t>(_atlasHeight), 0);
    for (size_t i = 0; i < set.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        if (!b.data) continue;
        const Glyph& g = _glyphs[set[i]];
        for (int row = 0; row < b.h; ++row)
            std::memcpy(
                &_pixels[static_cast<size_t>(g.atlasY + row) * static_cast<size_t>(_atlasWidth) +
                         static_cast<size_t>(g.atlasX)],
                b.data + static_cast<size_t>(row) * static_cast<size_t>(b.w),
                static_cast<size_t>(b.w));
        stbtt_FreeSDF(b.data, nullptr);
    }
    _face = std::move(face);
    return true;
}

const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
    if (auto it = _glyphs.find(codepoint); it != _glyphs.end()) return it->second;
    return _glyphs.at('?');
}

float FontAtlas::Kern(const Glyph& a, const Glyph& b) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_face->info, a.index, b.index)) * _scale;
}

float FontAtlas::LineWidth(std::string_view utf8, float size) const {
    if (!Loaded()) return 0;
    const float k = size / BaseSize;
    float width = 0;
    const Glyph* previous = nullptr;
    for (uint32_t cp : Decode(utf8)) {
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
    const std::vector<uint32_t> text = Decode(utf8);

    // Break into lines: [begin, end) ranges of codepoints.
    std::vector<std::pair<size_t, size_t>> lines;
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
    while (lineStart <= text.size()) {
        size_t hardEnd = lineStart;
        while (hardEnd < text.size() && text[hardEnd] != '\n') ++hardEnd;
        size_t b = lineStart;
        while (true) {
            size_t e = b, lastFit = b;
            bool any = false;
            while (e <= hardEnd) {
                if (e == hardEnd || text[e] == ' ') {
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
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const float atlasW = static_cast<float>(_atlasWidth), atlasH = static_cast<float>(_atlasHeight);
    for (size_t l = 0; l < lines.size(); ++l) {
        const auto [b, e] = lines[l];
        const float w = widthOf(b, e);
        float pen = column == 0   ? rect.min.x
                    : column == 1 ? rect.Center().x - w * 0.5f
                                  : rect.Max().x - w;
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
            pen += g.advance * k;
            previous = &g;
        }
    }
    return out;
}
