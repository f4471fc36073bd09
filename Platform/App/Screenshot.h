#pragma once
// Pictures of the game: what a renderer draws now, written as a PNG.
//
// Capture renders the engine's current state at the Screen's size (nothing is stepped), reads
// the frame back and writes it. The screenshot mode of the program, the tests and a script's
// screenshot line all come through here; with the null renderer there is nothing to write.

#include <string>

#include "Platform/Render/RenderBackend.h"

class Screenshot {
public:
    // Renders and writes path; false with a message naming the file when it can't.
    static bool Capture(RenderBackend& renderer, const std::string& path, std::string& error);
    // Writes pixels (rows bottom first) as an opaque PNG, top row first as image files are. The
    // file is the whole picture or is left as it was (a full disk gives false and a message).
    static bool WritePng(const PixelImage& image, const std::string& path, std::string& error);

private:
    static bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error);
};
