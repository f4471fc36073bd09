#include "Platform/Render/GlesRenderer.h"

// Sections: init and shutdown; the frame; the interface; overlays; read-back. The 3D scene is
// GlesScene's.

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include "Platform/Core/Log.h"
#include "Platform/Core/Threads.h"
#include "Platform/Render/GlHelpers.h"
#include "Platform/Render/GlesScene.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "RenderShaders.h"

struct GlesRenderer::UiVertex {
    float x, y, u, v, lx, ly;
    float halfW, halfH, radius, shape;
    float r, g, b, a;
};

struct GlesRenderer::Gpu {
    struct UiProgram {
        GLuint id = 0;
        GLint screen = -1, atlas = -1, depth = -1;
    } ui[2];  // plain rectangles, every shape
    GLuint uiVao = 0, uiVbo = 0;
    GLuint atlas = 0;
};

// --- init and shutdown ---

GlesRenderer::GlesRenderer() = default;

GlesRenderer::~GlesRenderer() = default;

void GlesRenderer::Prepare(const RenderConfig& config) {
    if (_ready || _preparing.joinable() || config.font.path.empty()) return;
    if constexpr (!HasThreads) return;  // Init reads the font itself
    _preparedFont = config.font;
    try {
        _preparing = std::jthread(
            [this] { _preparedFontLoaded = _font.Load(_preparedFont, _preparedFontError); });
    } catch (const std::system_error&) {
        _preparedFont = {};  // no thread to spare: Init reads the font itself
    }
}

bool GlesRenderer::Init(const RenderConfig& config, std::string& error) {
    if (_ready) return true;
    _gpu = std::make_unique<Gpu>();
    _scene = std::make_unique<GlesScene>(_drawCalls);
    bool ok = _scene->Init(error) && InitInterface(error) && InitFont(config, error);
    if (ok) {
        if (GLenum e = glGetError(); e != GL_NO_ERROR) {
            error = "GL error " + std::to_string(e) + " while setting up the renderer";
            ok = false;
        }
    }
    if (!ok) {
        Shutdown();
        return false;
    }
    _ready = true;
    return true;
}

// The interface's programs are compiled twice: SHAPES 0 for plain rectangles (the backdrop,
// panels, dimmers), which are most of the pixels, and SHAPES 1 for the rest; the software
// rasterizer runs every branch of a shader.
bool GlesRenderer::InitInterface(std::string& error) {
    Gpu& g = *_gpu;
    for (int shapes = 0; shapes < 2; ++shapes) {
        auto& ui = g.ui[shapes];
        const std::string prelude =
            "#version 300 es\n#define SHAPES " + std::to_string(shapes) + "\n";
        ui.id =
            gl::Link(render_shaders::InterfaceVert, render_shaders::InterfaceFrag, error, prelude);
        if (!ui.id) return false;
        ui.screen = glGetUniformLocation(ui.id, "uScreen");
        ui.atlas = glGetUniformLocation(ui.id, "uAtlas");
        ui.depth = glGetUniformLocation(ui.id, "uDepth");
    }
    glGenVertexArrays(1, &g.uiVao);
    glBindVertexArray(g.uiVao);
    glGenBuffers(1, &g.uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    const auto ustride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, ustride,
                          reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ustride,
                          reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, ustride,
                          reinterpret_cast<void*>(offsetof(UiVertex, lx)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, ustride,
                          reinterpret_cast<void*>(offsetof(UiVertex, halfW)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, ustride,
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);

    return true;
}

bool GlesRenderer::InitFont(const RenderConfig& config, std::string& error) {
    // The font, unless Prepare has read it already: without it the texts are not drawn, and
    // the log says why.
    if (_preparing.joinable()) _preparing.join();
    std::string fontError = _preparedFontError;
    bool fontLoaded = _preparedFontLoaded;
    const CheckedFile& font = config.font;
    const bool prepared = !font.path.empty() && font.path == _preparedFont.path &&
                          font.bytes == _preparedFont.bytes && font.crc32 == _preparedFont.crc32;
    if (!prepared) fontLoaded = !font.path.empty() && _font.Load(font, fontError);
    _preparedFont = {};
    if (!fontLoaded) {
        if (font.path.empty()) fontError = "no font given";
        if (config.fontRequired) {
            error = fontError;
            return false;
        }
        Log::Error(font.path.empty() ? "No font given: texts are not drawn"
                                     : fontError + ": texts are not drawn");
    }
    glGenTextures(1, &_gpu->atlas);
    glBindTexture(GL_TEXTURE_2D, _gpu->atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t blank = 0;
    if (_font.Loaded())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _font.AtlasWidth(), _font.AtlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, _font.AtlasPixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void GlesRenderer::Shutdown() {
    if (_scene) _scene->Shutdown();
    _scene.reset();
    if (!_gpu) return;
    Gpu& g = *_gpu;
    glDeleteBuffers(1, &g.uiVbo);
    glDeleteVertexArrays(1, &g.uiVao);
    glDeleteTextures(1, &g.atlas);
    for (GLuint p : {g.ui[0].id, g.ui[1].id})
        if (p) glDeleteProgram(p);
    _gpu.reset();
    _ready = false;
}

// --- the frame ---

void GlesRenderer::NewFrame(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    _drawCalls = 0;
}

void GlesRenderer::Render() {
    if (!_ready) return;
    Collect();
    Draw();
}

bool GlesRenderer::RenderChanged() {
    if (!_ready) return false;
    Collect();
    if (_pictureKnown && _picture == _drawnPicture) return false;
    Draw();
    return true;
}

void GlesRenderer::ForgetPicture() {
    _pictureKnown = false;
}

void GlesRenderer::Collect() {
    _sceneShown = _scene->Begin(_width, _height);
    _ui.clear();
    DrawCanvases();
    for (auto& overlay : _overlays) overlay(*this);
    HideCovered();
    // Everything Draw reads besides what never changes after Init (the programs, the font's
    // atlas, the backdrop's colours): the frame's size, the scene's view and every quad over it.
    _picture.clear();
    _picture.insert(_picture.end(), {static_cast<uint32_t>(_width), static_cast<uint32_t>(_height),
                                     _sceneShown ? 1u : 0u});
    if (_sceneShown) _scene->AppendPicture(_picture);
    static_assert(sizeof(UiVertex) % sizeof(uint32_t) == 0);
    const size_t at = _picture.size();
    _picture.resize(at + _ui.size() * sizeof(UiVertex) / sizeof(uint32_t));
    if (!_ui.empty()) std::memcpy(_picture.data() + at, _ui.data(), _ui.size() * sizeof(UiVertex));
}

void GlesRenderer::HideCovered() {
    // The last opaque plain rectangle over the whole frame hides the scene and every quad before
    // it: they are neither drawn nor part of the picture, so what moves under a full-screen
    // panel costs nothing and never counts as a change.
    constexpr size_t PerQuad = 6;
    for (size_t end = _ui.size(); end >= PerQuad; end -= PerQuad) {
        const UiVertex* q = &_ui[end - PerQuad];
        if (q->shape != static_cast<float>(Shape::Rect) || q->a < 1) continue;
        float x0 = q->x, y0 = q->y, x1 = q->x, y1 = q->y;
        for (size_t i = 1; i < PerQuad; ++i) {
            x0 = std::min(x0, q[i].x), x1 = std::max(x1, q[i].x);
            y0 = std::min(y0, q[i].y), y1 = std::max(y1, q[i].y);
        }
        if (x0 > 0 || y0 > 0 || x1 < static_cast<float>(_width) || y1 < static_cast<float>(_height))
            continue;
        _ui.erase(_ui.begin(), _ui.begin() + static_cast<std::ptrdiff_t>(end - PerQuad));
        _sceneShown = false;
        return;
    }
}

void GlesRenderer::Draw() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
    glDepthMask(GL_TRUE);
    glClearColor(0.07f, 0.08f, 0.13f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The backdrop goes after the opaque meshes, so the depth test spares the pixels they
    // cover; the particles blend over both.
    if (_sceneShown) {
        _scene->DrawShadowMap();
        _scene->DrawMeshes();
        DrawBackdrop();
        _scene->DrawParticles();
    } else {
        DrawBackdrop();
    }
    FlushUi(_ui);
    std::swap(_picture, _drawnPicture);
    _pictureKnown = true;
}

void GlesRenderer::DrawBackdrop() {
    // A soft vertical gradient behind the scene, at the far plane and depth tested, so the
    // pixels the meshes already cover are not shaded twice.
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    const glm::vec4 top(0.16f, 0.22f, 0.36f, 1), bottom(0.05f, 0.06f, 0.11f, 1);
    _backdrop.clear();
    auto corner = [&](float x, float y, glm::vec4 c) {
        _backdrop.push_back({x, y, 0, 0, 0, 0, 1, 1, 0, 0, c.r, c.g, c.b, c.a});
    };
    corner(0, 0, bottom), corner(w, 0, bottom), corner(w, h, top);
    corner(0, 0, bottom), corner(w, h, top), corner(0, h, top);
    FlushUi(_backdrop, BackdropDepth);
}

// --- the interface ---

void GlesRenderer::PushQuad(const glm::mat3& toScreen, const Rect& local, glm::vec4 color,
                            Shape shape, float radiusUnits, Vector2 uvMin, Vector2 uvMax) {
    if (local.IsEmpty() || color.a <= 0) return;
    // Pixels per unit along each axis of the widget, for the shapes' edges.
    const float sx = glm::length(Vector2(toScreen[0])), sy = glm::length(Vector2(toScreen[1]));
    const float hw = local.size.x * 0.5f * sx, hh = local.size.y * 0.5f * sy;
    const float radius = radiusUnits * std::min(sx, sy);
    const Vector2 corners[4] = {
        local.min, {local.Max().x, local.min.y}, local.Max(), {local.min.x, local.Max().y}};
    const Vector2 uvs[4] = {
        {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    const Vector2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    UiVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 s = toScreen * glm::vec3(corners[i], 1);
        v[i] = {s.x,
                s.y,
                uvs[i].x,
                uvs[i].y,
                signs[i].x * hw,
                signs[i].y * hh,
                hw,
                hh,
                radius,
                static_cast<float>(shape),
                color.r,
                color.g,
                color.b,
                color.a};
    }
    _ui.insert(_ui.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void GlesRenderer::PushText(const glm::mat3& toScreen, std::string_view text, const Rect& local,
                            float size, glm::vec4 color, TextAlignment alignment) {
    if (text.empty() || color.a <= 0 || !_font.Loaded()) return;
    for (const auto& g : _font.Layout(text, local, size, alignment))
        PushQuad(toScreen, Rect{g.min, g.max - g.min}, color, Shape::Glyph, 0, g.uvMin, g.uvMax);
}

void GlesRenderer::DrawCanvases() {
    // A button that can't be pressed now (switched off or not interactable) is drawn faded,
    // with everything on it, so that it doesn't pass for a live choice.
    int fadedDepth = -1;  // the depth of the faded button whose tree is being walked
    Canvas::WalkAll([&](const CanvasNode& node) {
        if (fadedDepth >= 0 && node.depth <= fadedDepth) fadedDepth = -1;
        if (const Button* b = node.gameObject->GetComponent<Button>();
            fadedDepth < 0 && b && !b->IsUsable())
            fadedDepth = node.depth;
        const float alpha = node.alpha * (fadedDepth >= 0 ? UnusableButtonAlpha : 1.0f);
        if (alpha <= 0 || !node.placement) return;
        const UIPlacement& place = *node.placement;
        if (const Image* image = node.image) {
            glm::vec4 c = image->color;
            c.a *= alpha;
            Shape shape = Shape::Rect;
            float radius = 0;
            if (image->sprite == "rounded") {
                shape = Shape::Rounded;
                const float wanted = image->cornerRadius >= 0 ? image->cornerRadius : 32.0f;
                radius = std::min(wanted, 0.5f * std::min(place.local.size.x, place.local.size.y));
            } else if (image->sprite == "circle") {
                shape = Shape::Circle;
            } else if (image->sprite == "coin") {
                shape = Shape::Coin;
            } else if (image->sprite == "arrow") {
                shape = Shape::Arrow;
            }
            PushQuad(place.toScreen, place.local, c, shape, radius);
        }
        if (const Text* text = node.text) {
            glm::vec4 c = text->color;
            c.a *= alpha;
            PushText(place.toScreen, text->text, place.local, text->fontSize, c, text->alignment);
        }
    });
}

void GlesRenderer::FlushUi(std::vector<UiVertex>& quads, float depth) {
    if (quads.empty()) return;
    if (depth > 0) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    // The backdrop is opaque: unblended, the rasterizer need not read the frame under it.
    if (depth > 0)
        glDisable(GL_BLEND);
    else
        glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _gpu->atlas);
    for (const auto& ui : _gpu->ui) {
        glUseProgram(ui.id);
        glUniform2f(ui.screen, static_cast<float>(_width), static_cast<float>(_height));
        glUniform1f(ui.depth, depth);
        glUniform1i(ui.atlas, 0);
    }
    glBindVertexArray(_gpu->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _gpu->uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(UiVertex)),
                 quads.data(), GL_STREAM_DRAW);
    // In order, one draw per run of quads that share a program (six vertices a quad).
    int current = -1;
    for (size_t first = 0; first < quads.size();) {
        const int program = quads[first].shape == static_cast<float>(Shape::Rect) ? 0 : 1;
        size_t end = first + 6;
        while (end < quads.size() &&
               (quads[end].shape == static_cast<float>(Shape::Rect) ? 0 : 1) == program)
            end += 6;
        if (program != current) glUseProgram(_gpu->ui[current = program].id);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(end - first));
        ++_drawCalls;
        first = end;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    quads.clear();
}

// --- overlays ---

void GlesRenderer::AddOverlay(std::function<void(GlesRenderer&)> painter) {
    _overlays.push_back(std::move(painter));
}

void GlesRenderer::FillRect(const Rect& rect, glm::vec4 color, float cornerRadiusPx) {
    PushQuad(glm::mat3(1.0f), rect, color, cornerRadiusPx > 0 ? Shape::Rounded : Shape::Rect,
             cornerRadiusPx);
}

void GlesRenderer::DrawText(std::string_view text, const Rect& rect, float sizePx, glm::vec4 color,
                            TextAlignment alignment) {
    PushText(glm::mat3(1.0f), text, rect, sizePx, color, alignment);
}

// --- read-back ---

PixelImage GlesRenderer::ReadPixels() {
    PixelImage image;
    if (!_ready) return image;
    image.width = _width;
    image.height = _height;
    image.rgba.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}
