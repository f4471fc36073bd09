/*
 * Bakes a TrueType face into an atlas with stb_truetype, whose function bodies are compiled here
 * through its IMPLEMENTATION macro. Bake lets several threads measure the distance fields, and
 * then, on one thread and in the order of the set, packs the glyphs, copies their pixels and
 * gathers the kerning. The vectors set and bitmaps run side by side: entry i of both is the same
 * character.
 */
#include "Platform/Render/FontAtlasBaker.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Core/TextFile.h"
#include "Platform/Core/Threads.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

bool FontAtlasBaker::Bake(const std::string& path, FontAtlas& atlas, std::string& error) {
    atlas.Clear();
    std::string text;
    if (!ReadTextFile(path, text, error, TextFile::LargeFileLimit)) return false;
    // stb_truetype keeps a pointer to these bytes rather than a copy, so they have to outlive
    // every use of face, the helper threads' included.
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    stbtt_fontinfo face{};
    if (bytes.empty() || stbtt_GetNumberOfFonts(bytes.data()) < 1 ||
        !stbtt_InitFont(&face, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        error = path + ": not a TrueType font";
        return false;
    }
    // Font units to atlas pixels, with ascent less descent filling BaseSize: 1600 and -400 give 44
    // / 2000 = 0.022.
    const float scale = stbtt_ScaleForPixelHeight(&face, FontAtlas::BaseSize);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&face, &ascent, &descent, &gap);

    std::vector<uint32_t> set;
    for (uint32_t c = 32; c < 127; ++c) set.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) set.push_back(c);
    for (uint32_t c : {0x2026u, 0x2022u, 0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2713u, 0x2715u,
                       0x20acu, 0xfffdu, 0x25cfu, 0x25a0u, 0x25b2u, 0x271au, 0x25c6u, 0x2605u})
        set.push_back(c);

    // The distance fields are the slow part (stb_truetype measures every pixel against every
    // edge): the glyphs are shared out over a few threads, and packed in order afterwards, so
    // the atlas is the same whatever the number of threads.
    struct Bitmap {
        int index = 0;
        // Allocated by stbtt_GetGlyphSDF, null for a glyph without an outline, and freed after the
        // copy into the atlas.
        unsigned char* data = nullptr;
        int w = 0, h = 0, xoff = 0, yoff = 0;
    };
    std::vector<Bitmap> bitmaps(set.size());
    for (size_t i = 0; i < set.size(); ++i)
        bitmaps[i].index = stbtt_FindGlyphIndex(&face, static_cast<int>(set[i]));
    // The outline is stored as 128 and the value drops 128 / 6, about 21.3, a pixel outwards, so
    // it reaches 0 at the edge of the padding: 3 pixels out is 64.
    const float onEdge = 128, distScale = 128.0f / FontAtlas::Padding;
    std::atomic<size_t> next{0};
    auto bake = [&] {
        // fetch_add hands out each index once, so no two threads write the same Bitmap and no lock
        // is needed.
        for (size_t i; (i = next.fetch_add(1)) < bitmaps.size();) {
            Bitmap& b = bitmaps[i];
            if (b.index == 0 && set[i] != ' ') continue;  // not in the face
            b.data = stbtt_GetGlyphSDF(&face, scale, b.index, FontAtlas::Padding,
                                       static_cast<unsigned char>(onEdge), distScale, &b.w, &b.h,
                                       &b.xoff, &b.yoff);
        }
    };
    {
        // Without threads to spare, this thread bakes whatever is left.
        std::vector<std::jthread> helpers;
        // One less than the total, as this thread bakes too. hardware_concurrency may return 0,
        // which becomes 1 and so no helpers; 16 gives 7.
        const unsigned wanted =
            HasThreads ? std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1 : 0;
        try {
            while (helpers.size() < wanted) helpers.emplace_back(bake);
        } catch (const std::system_error& e) {
            Log::Info(std::string("Font atlas: baked on fewer threads (") + e.what() + ")");
        }
        // The helpers are joined as they go out of scope right after this, so the bitmaps are
        // complete before packing reads them.
        bake();
    }

    // Shelf packing into a 1024-wide atlas that grows downwards.
    atlas._atlasWidth = 1024;
    int x = 0, y = 0, shelf = 0;
    // Rising and without duplicates, so the nested loops below append kerning keys already sorted,
    // as FontAtlas::Kern's binary search needs.
    std::set<int> indices;
    for (size_t i = 0; i < set.size(); ++i) {
        const uint32_t cp = set[i];
        const Bitmap& b = bitmaps[i];
        if (b.index == 0 && cp != ' ') continue;
        FontAtlas::Glyph g;
        g.index = b.index;
        indices.insert(b.index);
        int adv, lsb;
        stbtt_GetGlyphHMetrics(&face, b.index, &adv, &lsb);
        g.advance = static_cast<float>(adv) * scale;
        if (b.data) {
            // The extra pixel keeps a gap between neighbours, so linear filtering doesn't blend
            // them. At x = 990 a glyph 40 wide makes 1031 > 1024 and starts a new shelf.
            if (x + b.w + 1 > atlas._atlasWidth) {
                x = 0;
                y += shelf + 1;
                shelf = 0;
            }
            g.atlasX = x;
            g.atlasY = y;
            g.w = static_cast<float>(b.w);
            g.h = static_cast<float>(b.h);
            g.left = static_cast<float>(b.xoff);
            // stb_truetype counts yoff downwards from the baseline, while top counts upwards: -30
            // becomes 30.
            g.top = static_cast<float>(-b.yoff);
            x += b.w + 1;
            shelf = std::max(shelf, b.h);
        }
        atlas._glyphs[cp] = g;
    }
    atlas._atlasHeight = 1;
    while (atlas._atlasHeight < y + shelf + 1) atlas._atlasHeight *= 2;
    const size_t width = static_cast<size_t>(atlas._atlasWidth);
    atlas._pixels.assign(width * static_cast<size_t>(atlas._atlasHeight), 0);
    for (size_t i = 0; i < set.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        if (!b.data) continue;
        const FontAtlas::Glyph& g = atlas._glyphs[set[i]];
        for (int row = 0; row < b.h; ++row)
            std::memcpy(&atlas._pixels[static_cast<size_t>(g.atlasY + row) * width +
                                       static_cast<size_t>(g.atlasX)],
                        b.data + static_cast<size_t>(row) * static_cast<size_t>(b.w),
                        static_cast<size_t>(b.w));
        stbtt_FreeSDF(b.data, nullptr);
    }

    // The face's kerning between every two glyphs of the set, as the layout asks for it.
    for (int a : indices)
        for (int b : indices)
            if (const int kern = stbtt_GetGlyphKernAdvance(&face, a, b))
                atlas._kerning.emplace_back(
                    (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) |
                        static_cast<uint32_t>(b),
                    kern);
    atlas._scale = scale;
    atlas._ascent = static_cast<float>(ascent) * scale;
    return true;
}
