#pragma once
// Small GL ES helpers the backend's parts share. Needs a current GL ES 3.0 context.

#include <GLES3/gl3.h>

#include <string>
#include <string_view>

namespace gl {
// A linked program from vertex and fragment source; fsPrelude goes before the fragment source
// (its #version line and defines). 0 and a message in error if it fails.
GLuint Link(std::string_view vs, std::string_view fs, std::string& error,
            std::string_view fsPrelude = "");
}  // namespace gl
