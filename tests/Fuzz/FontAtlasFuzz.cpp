// Any bytes as a baked font atlas, as if one had passed its checksum: an atlas whose every
// glyph lies inside it (every text it sets uses only its pixels), or a refusal that names the
// file, never a crash or a huge allocation; and an atlas read back is written the same again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Platform/Render/FontAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FontAtlas atlas;
    std::string error;
    if (!atlas.Decode(bytes, "fuzz.atlas", error)) {
        if (error.compare(0, 12, "fuzz.atlas: ") != 0 || atlas.Loaded()) std::abort();
        return 0;
    }
    if (atlas.Encode() != bytes) std::abort();
    for (const auto& g : atlas.Layout("Wavy AV To. 12 \xc3\xa9\xe2\x80\xa6 \xe6\xbc\xa2?",
                                      {{0, 0}, {200, 100}}, 30, TextAlignment::MiddleCenter))
        if (g.uvMin.x < 0 || g.uvMin.y < 0 || g.uvMax.x > 1 || g.uvMax.y > 1) std::abort();
    return 0;
}
