/*
 * Builds a GL program from two shader sources: Link compiles the vertex stage, then the fragment
 * stage, and joins them. When a compile or the link fails, the objects made so far are deleted and
 * the driver's log goes into error, so the caller owns a program only on a nonzero result.
 */
#include "Platform/Render/GlHelpers.h"

namespace {
// The driver's log without its closing line break, to sit inside one of ours.
std::string Trimmed(const char* log) {
    std::string text(log);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to fit, with its terminating zero.
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = "shader: " + Trimmed(log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint gl::Link(std::string_view vs, std::string_view fs, std::string& error,
                std::string_view fsPrelude) {
    GLuint v = Compile(GL_VERTEX_SHADER, std::string(vs), error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, std::string(fsPrelude) + std::string(fs), error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program,
    // also when the link has failed.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = "program: " + Trimmed(log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}
