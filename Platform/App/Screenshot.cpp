/*
 * Draws one frame, reads its pixels back, turns them top row first, encodes them as PNG in memory
 * and writes the bytes through a temporary file. Each stage returns false with the path in the
 * error, and the later ones don't run. Nothing touches the disk until encoding has succeeded, so a
 * bad image or a failed encode leaves a file already at the path alone.
 */
#include "Platform/App/Screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
    // Sizes are widened before multiplying so that the product can't overflow int; the exact match
    // keeps the row copies below inside the buffer.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = path + ": the picture has no pixels";
        return false;
    }
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < image.height; ++y) {
        // With height 3, output row 0 comes from source row 2, row 1 from 1 and row 2 from 0.
        const uint8_t* src = &image.rgba[static_cast<size_t>(image.height - 1 - y) * row];
        uint8_t* dst = &flipped[static_cast<size_t>(y) * row];
        for (size_t i = 0; i < row; i += 4) {
            dst[i] = src[i], dst[i + 1] = src[i + 1], dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, flipped.data(),
                                static_cast<int>(row))) {
        error = path + ": can't make the PNG file";
        return false;
    }
    return WriteWhole(path, png, error);
}

// stb's own file writing checks nothing: on a full disk it left a cut PNG and said it was
// written. The picture goes to a temporary file beside it, every write checked, then takes its
// name: the file is the whole picture or is not there.
bool Screenshot::WriteWhole(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path + ": can't write the PNG file (" + std::strerror(errno) + ")";
        return false;
    }
    // Takes the error number by value, since close and unlink may overwrite errno before the
    // message is built.
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        error = path + ": can't write the PNG file (" + std::strerror(err) + ")";
        return false;
    };
    // write may take only part of the bytes, so the loop resumes at done; an interrupted call is
    // simply tried again.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno);
        done += static_cast<size_t>(n);
    }
    // Flushed to the disk before the rename, so the final name isn't given to data whose
    // write-back failed.
    if (::fsync(fd) != 0) return fail(errno);
    // A failed close doesn't go through fail, which would close the descriptor twice.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        error = path + ": can't write the PNG file (" + std::strerror(err) + ")";
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        error = path + ": can't write the PNG file (" + std::strerror(err) + ")";
        return false;
    }
    return true;
}
