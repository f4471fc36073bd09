/*
 * Draws a frame, reads its pixels back and encodes them as a PNG through stb. Capture hands the
 * picture to WritePng, which checks it and writes from a flipped copy, leaving the source as it
 * was.
 */
#include "Platform/App/Screenshot.h"

#include <vector>

#include "Platform/Core/Screen.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

bool Screenshot::Capture(RenderBackend& renderer, const std::string& path, std::string& error) {
    renderer.NewFrame(Screen::width(), Screen::height());
    renderer.Render();
    const PixelImage image = renderer.ReadPixels();
    if (image.Empty()) {
        error = path + ": nothing to write, the renderer draws no pixels";
        return false;
    }
    return WritePng(image, path, error);
}

bool Screenshot::WritePng(const PixelImage& image, const std::string& path, std::string& error) {
    // The copy below indexes by width and height alone, so the buffer must match them exactly: 2 x
    // 2 needs 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = path + ": the picture has no pixels";
        return false;
    }
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < image.height; ++y) {
        // For a height of 4, output row 0 reads source row 3.
        const uint8_t* src = &image.rgba[static_cast<size_t>(image.height - 1 - y) * row];
        uint8_t* dst = &flipped[static_cast<size_t>(y) * row];
        for (size_t i = 0; i < row; i += 4) {
            // Alpha left in the frame by blending would otherwise show as transparency.
            dst[i] = src[i], dst[i + 1] = src[i + 1], dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, flipped.data(),
                        static_cast<int>(row))) {
        error = path + ": can't write the PNG file";
        return false;
    }
    return true;
}
