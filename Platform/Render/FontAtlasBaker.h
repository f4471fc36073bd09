#pragma once
// Renders a TrueType face into a FontAtlas: each glyph of the atlas's set as its distance
// field, packed on shelves, with the face's metrics and kerning. The build does it once
// (tools/bake) and ships what FontAtlas::Encode writes; the game never opens a TrueType file.

#include <string>

#include "Platform/Render/FontAtlas.h"

struct FontAtlasBaker {
    // Reads the font file and bakes it into the atlas, in place of what it held; false with a
    // message naming the file.
    static bool Bake(const std::string& path, FontAtlas& atlas, std::string& error);
};
