#include "Platform/Render/GlesRenderer.h"

// Sections: init and shutdown; the frame; the still scene; the backdrop and the interface;
// read-back. The 3D scene is GlesScene's.

#include <GLES3/gl3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <system_error>

#include "Platform/Core/Log.h"
#include "Platform/Core/Threads.h"
#include "Platform/Render/DrawList.h"
#include "Platform/Render/GlHelpers.h"
#include "Platform/Render/GlesScene.h"
#include "RenderShaders.h"

namespace {
// The smallest rectangle of whole pixels around both.
Rect Union(const Rect& a, const Rect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    const Vector2 lo = glm::min(a.min, b.min), hi = glm::max(a.Max(), b.Max());
    return {lo, hi - lo};
}
// What a quad may touch: whole pixels around its corners and its soft edge, within its clip.
Rect Touched(const UIQuad& q) {
    Vector2 lo = q.corners[0], hi = q.corners[0];
    for (Vector2 c : q.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    lo = glm::floor(lo) - 1.0f;
    hi = glm::ceil(hi) + 1.0f;
    const Rect clip{glm::floor(q.clip.min), glm::ceil(q.clip.Max()) - glm::floor(q.clip.min)};
    return Rect{lo, hi - lo}.Intersect(clip);
}
// Where two interfaces over the same scene may differ: every quad that is not the same in
// both, where it was and where it is; from the first difference on when they don't pair up.
Rect Changed(const std::vector<UIQuad>& before, const std::vector<UIQuad>& now) {
    Rect changed;
    const size_t common = std::min(before.size(), now.size());
    size_t i = 0;
    for (; i < common; ++i)
        if (!(before[i] == now[i])) {
            if (before.size() != now.size()) break;
            changed = Union(changed, Union(Touched(before[i]), Touched(now[i])));
        }
    if (before.size() != now.size()) {
        for (size_t k = i; k < before.size(); ++k) changed = Union(changed, Touched(before[k]));
        for (size_t k = i; k < now.size(); ++k) changed = Union(changed, Touched(now[k]));
    }
    return changed;
}
}  // namespace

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
    // The still scene's kept picture: a texture the frame's size, and the program that lays
    // it on the frame (a triangle with no buffer, drawn with stillVao bound).
    GLuint still = 0, stillVao = 0;
    GLint stillScene = -1;
    GLuint stillFbo = 0, stillTexture = 0;
    int stillWidth = 0, stillHeight = 0;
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
    if (!LoadFont(config, error) || !MakeGpuObjects(error)) {
        Shutdown();
        return false;
    }
    _pictureKnown = false;  // whatever was on the screen is not ours
    _ready = true;
    return true;
}

bool GlesRenderer::RestoreContext(std::string& error) {
    if (!_ready) return false;
    // The old names went with the old context: there is nothing to delete, only to forget.
    _scene.reset();
    _gpu.reset();
    _ready = false;
    _pictureKnown = false;
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!MakeGpuObjects(error)) {
        Shutdown();
        return false;
    }
    _ready = true;
    return true;
}

bool GlesRenderer::MakeGpuObjects(std::string& error) {
    _gpu = std::make_unique<Gpu>();
    // The still scene's texture is made again when a frame keeps one, and nothing drawn
    // before is on the screen.
    _stillScene.clear();
    _stillUnavailable = false;
    _recentDrawn = 0;
    _scene = std::make_unique<GlesScene>(_drawCalls);
    if (!_scene->Init(error) || !InitInterface(error)) return false;
    UploadAtlas();
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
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

    g.still = gl::Link(render_shaders::StillVert, render_shaders::StillFrag, error);
    if (!g.still) return false;
    g.stillScene = glGetUniformLocation(g.still, "uScene");
    glGenVertexArrays(1, &g.stillVao);
    return true;
}

bool GlesRenderer::LoadFont(const RenderConfig& config, std::string& error) {
    // The font, unless Prepare or an earlier Init has read it already: without it the texts
    // are not drawn, and the log says why.
    if (_preparing.joinable()) _preparing.join();
    const CheckedFile& font = config.font;
    if (font.path.empty() || font != _fontFile) {
        std::string fontError = _preparedFontError;
        bool fontLoaded = _preparedFontLoaded;
        if (font.path.empty() || font != _preparedFont)
            fontLoaded = !font.path.empty() && _font.Load(font, fontError);
        _fontFile = fontLoaded ? font : CheckedFile{};
        if (!fontLoaded) {
            _preparedFont = {};
            if (font.path.empty()) fontError = "no font given";
            if (config.fontRequired) {
                error = fontError;
                return false;
            }
            Log::Error(font.path.empty() ? "No font given: texts are not drawn"
                                         : fontError + ": texts are not drawn");
        }
    }
    _preparedFont = {};
    return true;
}

void GlesRenderer::UploadAtlas() {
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
}

void GlesRenderer::Shutdown() {
    if (_scene) _scene->Shutdown();
    _scene.reset();
    if (!_gpu) return;
    Gpu& g = *_gpu;
    glDeleteBuffers(1, &g.uiVbo);
    glDeleteVertexArrays(1, &g.uiVao);
    glDeleteTextures(1, &g.atlas);
    for (GLuint p : {g.ui[0].id, g.ui[1].id, g.still})
        if (p) glDeleteProgram(p);
    glDeleteVertexArrays(1, &g.stillVao);
    ReleaseStill();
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
    Draw(false);
}

bool GlesRenderer::RenderChanged() {
    if (!_ready) return false;
    Collect();
    if (_pictureKnown && _picture == _drawnPicture) return false;
    // The scene held still since the frame on the screen, and only the interface over it
    // moves: the scene's picture is kept and laid under each new interface (see the header).
    const bool still =
        _pictureKnown && _sceneShown && _sceneWords == _drawnSceneWords &&
        std::equal(_picture.begin(), _picture.begin() + _sceneWords, _drawnPicture.begin());
    Draw(still);
    return true;
}

void GlesRenderer::ForgetPicture() {
    _pictureKnown = false;
}

void GlesRenderer::Collect() {
    _sceneShown = _scene->Begin(_width, _height);
    Paint(_interface, _width, _height, _font.Loaded() ? &_font : nullptr);
    if (_interface.DropCovered()) _sceneShown = false;
    // Everything Draw reads besides what never changes after Init (the programs, the font's
    // atlas): the frame's size, the backdrop's colours, the scene's view and every quad over it.
    _picture.clear();
    _picture.insert(_picture.end(), {static_cast<uint32_t>(_width), static_cast<uint32_t>(_height),
                                     _sceneShown ? 1u : 0u});
    for (const glm::vec4& c : {DrawList::BackdropBottom(), DrawList::BackdropTop()})
        for (int i = 0; i < 4; ++i) _picture.push_back(std::bit_cast<uint32_t>(c[i]));
    if (_sceneShown) _scene->AppendPicture(_picture);
    _sceneWords = static_cast<std::ptrdiff_t>(_picture.size());
    const std::vector<UIQuad>& quads = _interface.Quads();
    const size_t at = _picture.size();
    _picture.resize(at + quads.size() * sizeof(UIQuad) / sizeof(uint32_t));
    if (!quads.empty())
        std::memcpy(_picture.data() + at, quads.data(), quads.size() * sizeof(UIQuad));
}

void GlesRenderer::Draw(bool still) {
    const auto scene = std::span(_picture).first(static_cast<size_t>(_sceneWords));
    const Rect frame{{0, 0}, {static_cast<float>(_width), static_cast<float>(_height)}};
    Rect damage = frame;
    if (still && std::equal(scene.begin(), scene.end(), _stillScene.begin(), _stillScene.end())) {
        // Over the kept scene: only what changed since the picture the screen holds, when the
        // driver knows which one that is; else the whole frame, from the kept scene still.
        const std::optional<Rect> changed = ChangedSinceScreen();
        if (changed) damage = *changed;
        DrawStill(damage);
        DrawInterface(damage);
    } else {
        DrawScene();
        if (still) KeepStill(scene);
        DrawInterface(frame);
    }
    std::copy_backward(_recentDamage.begin(), _recentDamage.end() - 1, _recentDamage.end());
    _recentDamage[0] = damage;
    _recentDrawn = std::min(_recentDrawn + 1, static_cast<int>(_recentDamage.size()));
    _drawnQuads = _interface.Quads();
    std::swap(_picture, _drawnPicture);
    std::swap(_sceneWords, _drawnSceneWords);
    _pictureKnown = true;
}

std::optional<Rect> GlesRenderer::ChangedSinceScreen() const {
    // The screen holds the frame drawn _screenAge frames ago: what changed since is what
    // changed in each frame drawn after it, and in this one.
    if (_screenAge < 1 || _screenAge - 1 > _recentDrawn) return std::nullopt;
    Rect changed = Changed(_drawnQuads, _interface.Quads());
    for (int i = 0; i < _screenAge - 1; ++i)
        changed = Union(changed, _recentDamage[static_cast<size_t>(i)]);
    const Rect frame{{0, 0}, {static_cast<float>(_width), static_cast<float>(_height)}};
    changed = changed.Intersect(frame);
    // Most of the frame is no saving.
    if (changed.size.x * changed.size.y > 0.5f * frame.size.x * frame.size.y) return std::nullopt;
    return changed;
}

void GlesRenderer::DrawScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
    glDepthMask(GL_TRUE);
    glClearColor(0.07f, 0.08f, 0.13f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The backdrop goes after the opaque meshes, so the depth test spares the pixels they
    // cover; the particles blend over both.
    if (_sceneShown) {
        _scene->DrawShadowMap(0);
        _scene->DrawMeshes();
        DrawBackdrop();
        _scene->DrawParticles();
    } else {
        DrawBackdrop();
    }
}

// --- the still scene ---

void GlesRenderer::KeepStill(std::span<const uint32_t> scene) {
    if (_stillUnavailable) return;
    Gpu& g = *_gpu;
    if (g.stillWidth != _width || g.stillHeight != _height) {
        ReleaseStill();
        // A multisampled frame resolves only into its own format: with or without alpha.
        GLint alphaBits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                              GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
        glGenTextures(1, &g.stillTexture);
        glBindTexture(GL_TEXTURE_2D, g.stillTexture);
        glTexStorage2D(GL_TEXTURE_2D, 1, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, _width, _height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &g.stillFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, g.stillFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.stillTexture,
                               0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) return StillUnavailable("its framebuffer is incomplete");
        g.stillWidth = _width;
        g.stillHeight = _height;
    }
    // The frame as drawn so far (resolved, when the frame is multisampled) is the scene's
    // picture; the interface goes over it after.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.stillFbo);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (GLenum e = glGetError(); e != GL_NO_ERROR)
        return StillUnavailable("GL error " + std::to_string(e) + " copying the frame");
    _stillScene.assign(scene.begin(), scene.end());
}

void GlesRenderer::DrawStill(const Rect& damage) {
    const Gpu& g = *_gpu;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    Scissor(damage);
    glUseProgram(g.still);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.stillTexture);
    glUniform1i(g.stillScene, 0);
    glBindVertexArray(g.stillVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    ++_drawCalls;
}

void GlesRenderer::Scissor(const Rect& area) const {
    const Rect frame{{0, 0}, {static_cast<float>(_width), static_cast<float>(_height)}};
    if (area.Contains(frame)) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The pixels whose centres lie inside.
    const auto x0 = static_cast<GLint>(std::ceil(area.min.x - 0.5f));
    const auto y0 = static_cast<GLint>(std::ceil(area.min.y - 0.5f));
    const auto x1 = static_cast<GLint>(std::ceil(area.Max().x - 0.5f));
    const auto y1 = static_cast<GLint>(std::ceil(area.Max().y - 0.5f));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GlesRenderer::StillUnavailable(const std::string& why) {
    // Not worth a failure: the scene is drawn every frame instead, as it always could be.
    Log::Error("Renderer: a still scene can't be kept (" + why + "); it is drawn every frame");
    ReleaseStill();
    _stillUnavailable = true;
}

void GlesRenderer::ReleaseStill() {
    Gpu& g = *_gpu;
    if (g.stillFbo) glDeleteFramebuffers(1, &g.stillFbo);
    if (g.stillTexture) glDeleteTextures(1, &g.stillTexture);
    g.stillFbo = g.stillTexture = 0;
    g.stillWidth = g.stillHeight = 0;
    _stillScene.clear();
}

// --- the backdrop and the interface ---

void GlesRenderer::DrawBackdrop() {
    // A soft vertical gradient behind the scene, at the far plane and depth tested, so the
    // pixels the meshes already cover are not shaded twice.
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    const glm::vec4 top = DrawList::BackdropTop(), bottom = DrawList::BackdropBottom();
    _backdrop.clear();
    auto corner = [&](float x, float y, glm::vec4 c) {
        _backdrop.push_back({x, y, 0, 0, 0, 0, 1, 1, 0, 0, c.r, c.g, c.b, c.a});
    };
    corner(0, 0, bottom), corner(w, 0, bottom), corner(w, h, top);
    corner(0, 0, bottom), corner(w, h, top), corner(0, h, top);
    const Rect frame{{0, 0}, {w, h}};
    FlushUi(_backdrop, {frame}, BackdropDepth);
}

void GlesRenderer::DrawInterface(const Rect& damage) {
    // Each quad as two triangles; a vertex carries its place within the quad (from the
    // middle, in pixels) and the quad's half size, for the shapes' edges.
    _vertices.clear();
    _clips.clear();
    const Vector2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const UIQuad& q : _interface.Quads()) {
        const Vector2 uvs[4] = {{q.uvMin.x, q.uvMax.y},
                                {q.uvMax.x, q.uvMax.y},
                                {q.uvMax.x, q.uvMin.y},
                                {q.uvMin.x, q.uvMin.y}};
        const float hw = q.halfSize.x, hh = q.halfSize.y;
        UiVertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = {q.corners[i].x,
                    q.corners[i].y,
                    uvs[i].x,
                    uvs[i].y,
                    signs[i].x * hw,
                    signs[i].y * hh,
                    hw,
                    hh,
                    q.radius,
                    static_cast<float>(q.shape),
                    q.color.r,
                    q.color.g,
                    q.color.b,
                    q.color.a};
        _vertices.insert(_vertices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        _clips.push_back(q.clip.Intersect(damage));
    }
    FlushUi(_vertices, _clips);
}

void GlesRenderer::FlushUi(const std::vector<UiVertex>& vertices, const std::vector<Rect>& clips,
                           float depth) {
    if (vertices.empty()) return;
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    // In order, one draw per run of quads that share a program (plain rectangles, or every
    // other shape) and a clip; a clip short of the frame is the scissor's.
    auto programOf = [&](size_t quad) {
        return vertices[quad * 6].shape == static_cast<float>(QuadShape::Rect) ? 0 : 1;
    };
    const size_t count = vertices.size() / 6;
    int current = -1;
    for (size_t first = 0; first < count;) {
        const int program = programOf(first);
        const Rect& clip = clips[first];
        size_t end = first + 1;
        while (end < count && programOf(end) == program && clips[end] == clip) ++end;
        if (program != current) glUseProgram(_gpu->ui[current = program].id);
        Scissor(clip);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6),
                     static_cast<GLsizei>((end - first) * 6));
        ++_drawCalls;
        first = end;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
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
