#include "Platform/Render/GlesRenderer.h"

// Sections: shaders; GL helpers; init and shutdown; the frame; the scene and its shadows;
// particles; the interface; overlays; read-back.

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <unordered_map>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"
#include "Platform/Input/Camera.h"
#include "Platform/Render/ParticleSystem.h"
#include "Platform/Render/ProceduralMesh.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"

namespace {

// --- shaders ---

const char* MeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aSymbol;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out float vSymbol;
out vec4 vLight;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
    vSymbol = aSymbol;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// Compiled once per symbol: SYMBOLS 1..6 for a nut carrying that pattern, 0 for the rest. The
// software rasterizer runs every branch of a shader, so each program holds only its own shape.
const char* MeshFs = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in float vSymbol;
in vec4 vLight;
uniform vec4 uColor;
uniform float uMetallic;
uniform float uSmoothness;
uniform float uSymbolAspect;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform sampler2DShadow uShadow;
out vec4 fragColor;

#if SYMBOLS > 0
float sdBox(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float sdTriangle(vec2 p, float r) {
    const float k = 1.7320508;
    p.x = abs(p.x) - r;
    p.y = p.y + r / k;
    if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
    p.x -= clamp(p.x, -2.0 * r, 0.0);
    return -length(p) * sign(p.y);
}
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
// The symbol of a pattern, as a distance (negative inside), in half face heights.
float Symbol(vec2 p) {
#if SYMBOLS == 1
    return length(p) - 0.8;
#elif SYMBOLS == 2
    return sdBox(p, vec2(0.68));
#elif SYMBOLS == 3
    return sdTriangle(p + vec2(0.0, 0.25), 0.98);
#elif SYMBOLS == 4
    return min(sdBox(p, vec2(0.88, 0.26)), sdBox(p, vec2(0.26, 0.88)));
#elif SYMBOLS == 5
    return (abs(p.x) * 0.8 + abs(p.y) - 0.92) * 0.78;
#else
    return sdStar5(p + vec2(0.0, 0.08), 1.0, 0.48);
#endif
}
#endif
float Lit() {
    vec3 c = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    // One filtered look-up: the hardware compares and blends the four nearest texels.
    return texture(uShadow, vec3(c.xy, c.z - 0.002));
}
void main() {
    vec3 albedo = uColor.rgb;
#if SYMBOLS > 0
    if (vSymbol > 0.5) {
        vec2 p = (vUv - 0.5) * 2.0;
        p.x *= uSymbolAspect;
        float d = Symbol(p);
        float aa = max(fwidth(d), 1e-4);
        float m = 1.0 - smoothstep(-aa, aa, d);
        float lum = dot(albedo, vec3(0.299, 0.587, 0.114));
        vec3 ink = lum > 0.55 ? albedo * 0.32 : mix(albedo, vec3(1.0), 0.78);
        albedo = mix(albedo, ink, m);
    }
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 l = normalize(uLightDir);
    float lit = Lit();
    float diffuse = max(dot(n, l), 0.0) * lit;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(l + v);
    float shininess = exp2(3.0 + 8.0 * uSmoothness);
    float specular = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 90.0 * lit * step(0.0, dot(n, l));
    vec3 f0 = mix(vec3(0.06), albedo, uMetallic);
    vec3 r = reflect(-v, n);
    vec3 env = mix(uGround * 0.8, uSky * 1.4, smoothstep(-0.3, 0.8, r.y));
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 4.0);
    vec3 base = albedo * (1.0 - 0.6 * uMetallic);
    vec3 colour = base * (ambient + diffuse * uLightColor) + f0 * specular * uLightColor
                + mix(f0, vec3(1.0), fresnel) * env * uSmoothness * (0.15 + 0.9 * uMetallic);
    fragColor = vec4(colour, uColor.a);
}
)";

// The casters come already placed in the world, all of them in one buffer.
const char* DepthVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * vec4(aPos, 1.0); }
)";

const char* DepthFs = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* ParticleVs = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPosSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 w = aPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (aPosSize.w * 0.5);
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

const char* ParticleFs = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = 1.0 - smoothstep(0.55, 1.0, r);
    fragColor = vec4(vColor.rgb * (1.15 - 0.3 * r), vColor.a * a);
}
)";

const char* UiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aColor;
uniform vec2 uScreen;
uniform float uDepth;
out vec2 vUv;
out vec2 vLocal;
out vec4 vShape;
out vec4 vColor;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vShape = aShape;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, uDepth, 1.0);
}
)";

// Compiled twice: SHAPES 0 for plain rectangles (the backdrop, panels, dimmers), which are
// most of the pixels, and SHAPES 1 for the rest; the software rasterizer runs every branch.
const char* UiFs = R"(
precision highp float;
in vec2 vUv;
in vec2 vLocal;
in vec4 vShape;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
float sdBox(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
void main() {
#if SHAPES == 0
    fragColor = vColor;
#else
    int shape = int(vShape.w + 0.5);
    vec2 half_ = vShape.xy;
    vec2 p = vLocal;
    vec4 c = vColor;
    float a = 1.0;
    if (shape == 4) {
        float d = texture(uAtlas, vUv).r;
        float w = clamp(fwidth(d) * 0.7, 1e-3, 0.25);
        a = smoothstep(0.5 - w, 0.5 + w, d);
    } else if (shape == 1) {
        float r = min(vShape.z, min(half_.x, half_.y));
        a = clamp(0.5 - (sdBox(p, half_ - r) - r), 0.0, 1.0);
    } else if (shape == 2 || shape == 5) {
        float k = min(half_.x, half_.y);
        float rr = length(p / half_);
        a = clamp(0.5 - (rr - 1.0) * k, 0.0, 1.0);
        if (shape == 5) {
            // A coin: a darker rim, a raised face and a glint.
            float rim = smoothstep(0.74, 0.78, rr);
            c.rgb *= mix(1.0, 0.72, rim);
            c.rgb *= 1.0 + 0.25 * smoothstep(0.5, 0.0, length(p / half_ - vec2(-0.3, 0.3)));
        }
    } else if (shape == 3) {
        float d = sdTriangle(p, vec2(-half_.x, half_.y), vec2(half_.x, half_.y), vec2(0.0, -half_.y));
        a = clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = vec4(c.rgb, c.a * a);
#endif
}
)";

// --- GL helpers ---

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error, const char* fsPrelude = "") {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    const std::string fsSource = std::string(fsPrelude) + fs;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fsSource.c_str(), error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The camera's view and projection, in the engine's left-handed space: x right, y up, z
// forward, with the same vertical field of view and aspect as Camera::WorldToScreenPoint.
glm::mat4 ViewMatrix(const Vector3& position, const Quaternion& rotation) {
    return glm::inverse(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation));
}

// The light: from above, a little to the right and in front of the board.
const Vector3 LightDir = glm::normalize(Vector3(0.35f, 1.0f, -0.45f));
const Vector3 LightColor(1.05f, 1.0f, 0.93f);
const Vector3 Sky(0.58f, 0.62f, 0.74f);
const Vector3 Ground(0.20f, 0.19f, 0.21f);
constexpr int ShadowSize = 768;

}  // namespace

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    float symbolAspect = 0;
    // What goes into the shadow map for this mesh, three corners a triangle: a simpler stand-in
    // or the mesh itself. The casters of a frame are placed on the CPU and drawn in one call,
    // which costs the software rasterizer far less than a draw per caster.
    const std::vector<Vector3>* caster = nullptr;
};

struct GlesRenderer::UiVertex {
    float x, y, u, v, lx, ly;
    float halfW, halfH, radius, shape;
    float r, g, b, a;
};

struct MeshProgram {
    GLuint id = 0;
    GLint model, viewProj, lightViewProj, normalMat, color, metallic, smoothness, symbolAspect, cameraPos,
        lightDir, lightColor, sky, ground, shadow;
};

struct GlesRenderer::Gpu {
    static constexpr int Patterns = 6;
    MeshProgram lit[Patterns + 1];  // by the symbol drawn: none, then patterns 1..6
    GLuint depth = 0, particle = 0;
    struct UiProgram {
        GLuint id = 0;
        GLint screen = -1, atlas = -1, depth = -1;
    } ui[2];  // plain rectangles, every shape
    GLint depthLightViewProj = -1;
    GLint pViewProj = -1, pRight = -1, pUp = -1;
    std::unordered_map<int, GpuMesh> meshes;
    std::unordered_map<int, std::vector<Vector3>> casters;  // by mesh kind
    GLuint casterVao = 0, casterVbo = 0;
    std::vector<Vector3> casterCorners;  // the frame's casters, in the world
    std::map<std::tuple<int, int, int>, GpuMesh> plates;  // by size in thousandths
    GLuint particleVao = 0, particleCorners = 0, particleInstances = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint atlas = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    uint64_t shadowKey = 0;  // what the shadow map was last drawn for
};

namespace {
// The shadow map takes the sides of a caster turned away from the light (see DrawScene): a
// sheet, which has no far side, goes in once each way round.
std::vector<Vector3> Corners(const MeshData& data, bool sheet) {
    std::vector<Vector3> corners;
    for (uint32_t i : data.indices) corners.push_back(data.vertices[i].position);
    if (sheet)
        for (size_t t = 0; t < data.indices.size(); t += 3)
            for (size_t k : {0, 2, 1}) corners.push_back(data.vertices[data.indices[t + k]].position);
    return corners;
}

GpuMesh Upload(const MeshData& data) {
    GpuMesh g;
    g.symbolAspect = data.symbolAspect;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, symbol)));
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(data.indices.size());
    return g;
}

void Release(GpuMesh& g) {
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    glDeleteVertexArrays(1, &g.vao);
    g = {};
}

// What the frame draws of one mesh renderer.
struct DrawItem {
    const GpuMesh* mesh;
    glm::mat4 model;
    const Material* material;
    bool plate;
};
}  // namespace

// --- init and shutdown ---

GlesRenderer::GlesRenderer() = default;

GlesRenderer::~GlesRenderer() = default;

void GlesRenderer::Prepare(const RenderConfig& config) {
    if (_ready || _preparing.joinable() || config.fontPath.empty()) return;
    _preparedFont = config.fontPath;
    try {
        _preparing = std::jthread([this] { _preparedFontLoaded = _font.Load(_preparedFont, _preparedFontError); });
    } catch (const std::system_error&) {
        _preparedFont.clear();  // no thread to spare: Init reads the font itself
    }
}

bool GlesRenderer::Init(const RenderConfig& config, std::string& error) {
    if (_ready) return true;
    auto gpu = std::make_unique<Gpu>();
    for (int symbols = 0; symbols <= Gpu::Patterns; ++symbols) {
        MeshProgram& m = gpu->lit[symbols];
        const std::string prelude = "#version 300 es\n#define SYMBOLS " + std::to_string(symbols) + "\n";
        m.id = Link(MeshVs, MeshFs, error, prelude.c_str());
        if (!m.id) return false;
        const GLuint p = m.id;
        m.model = glGetUniformLocation(p, "uModel");
        m.viewProj = glGetUniformLocation(p, "uViewProj");
        m.lightViewProj = glGetUniformLocation(p, "uLightViewProj");
        m.normalMat = glGetUniformLocation(p, "uNormalMat");
        m.color = glGetUniformLocation(p, "uColor");
        m.metallic = glGetUniformLocation(p, "uMetallic");
        m.smoothness = glGetUniformLocation(p, "uSmoothness");
        m.symbolAspect = glGetUniformLocation(p, "uSymbolAspect");
        m.cameraPos = glGetUniformLocation(p, "uCameraPos");
        m.lightDir = glGetUniformLocation(p, "uLightDir");
        m.lightColor = glGetUniformLocation(p, "uLightColor");
        m.sky = glGetUniformLocation(p, "uSky");
        m.ground = glGetUniformLocation(p, "uGround");
        m.shadow = glGetUniformLocation(p, "uShadow");
    }
    gpu->depth = Link(DepthVs, DepthFs, error);
    if (gpu->depth) gpu->particle = Link(ParticleVs, ParticleFs, error);
    if (gpu->particle) gpu->ui[0].id = Link(UiVs, UiFs, error, "#version 300 es\n#define SHAPES 0\n");
    if (gpu->ui[0].id) gpu->ui[1].id = Link(UiVs, UiFs, error, "#version 300 es\n#define SHAPES 1\n");
    if (!gpu->ui[1].id) return false;

    gpu->depthLightViewProj = glGetUniformLocation(gpu->depth, "uLightViewProj");
    gpu->pViewProj = glGetUniformLocation(gpu->particle, "uViewProj");
    gpu->pRight = glGetUniformLocation(gpu->particle, "uRight");
    gpu->pUp = glGetUniformLocation(gpu->particle, "uUp");
    for (auto& ui : gpu->ui) {
        ui.screen = glGetUniformLocation(ui.id, "uScreen");
        ui.atlas = glGetUniformLocation(ui.id, "uAtlas");
        ui.depth = glGetUniformLocation(ui.id, "uDepth");
    }

    for (MeshKind kind : {MeshKind::Cube, MeshKind::Nut, MeshKind::Screw, MeshKind::ScrewBase, MeshKind::Quad}) {
        const int k = static_cast<int>(kind);
        const MeshData data = ProceduralMesh::Build(kind);
        gpu->meshes[k] = Upload(data);
        gpu->casters[k] = Corners(kind == MeshKind::Screw       ? ProceduralMesh::ScrewShadow()
                                  : kind == MeshKind::Nut       ? ProceduralMesh::NutShadow()
                                  : kind == MeshKind::ScrewBase ? ProceduralMesh::ScrewBaseShadow()
                                                                : data,
                                  kind == MeshKind::Quad);
        gpu->meshes[k].caster = &gpu->casters[k];
    }
    glGenVertexArrays(1, &gpu->casterVao);
    glBindVertexArray(gpu->casterVao);
    glGenBuffers(1, &gpu->casterVbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->casterVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);

    // Particles: one corner quad, drawn once per particle.
    glGenVertexArrays(1, &gpu->particleVao);
    glBindVertexArray(gpu->particleVao);
    const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &gpu->particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &gpu->particleInstances);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->particleInstances);
    const auto pstride = static_cast<GLsizei>(sizeof(float) * 8);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, pstride, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<void*>(sizeof(float) * 4));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &gpu->uiVao);
    glBindVertexArray(gpu->uiVao);
    glGenBuffers(1, &gpu->uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->uiVbo);
    const auto ustride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, ustride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ustride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, ustride, reinterpret_cast<void*>(offsetof(UiVertex, lx)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, ustride, reinterpret_cast<void*>(offsetof(UiVertex, halfW)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, ustride, reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);

    // The font, unless Prepare has read it already: without it the texts are not drawn, and
    // the log says why.
    if (_preparing.joinable()) _preparing.join();
    std::string fontError = _preparedFontError;
    bool fontLoaded = _preparedFontLoaded;
    if (config.fontPath.empty() || config.fontPath != _preparedFont)
        fontLoaded = !config.fontPath.empty() && _font.Load(config.fontPath, fontError);
    _preparedFont.clear();
    if (!fontLoaded)
        Log::Error(config.fontPath.empty() ? "No font given: texts are not drawn" : fontError + ": texts are not drawn");
    glGenTextures(1, &gpu->atlas);
    glBindTexture(GL_TEXTURE_2D, gpu->atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t blank = 0;
    if (_font.Loaded())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _font.AtlasWidth(), _font.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     _font.AtlasPixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The shadow map: depth only, compared in the shader with filtering.
    glGenTextures(1, &gpu->shadowTex);
    glBindTexture(GL_TEXTURE_2D, gpu->shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowSize, ShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &gpu->shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, gpu->shadowTex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!shadowOk) {
        error = "the shadow map's framebuffer is incomplete";
        _gpu = std::move(gpu);
        Shutdown();
        return false;
    }
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        _gpu = std::move(gpu);
        Shutdown();
        return false;
    }
    _gpu = std::move(gpu);
    _ready = true;
    return true;
}

void GlesRenderer::Shutdown() {
    if (!_gpu) return;
    Gpu& g = *_gpu;
    for (auto& [kind, mesh] : g.meshes) Release(mesh);
    for (auto& [size, mesh] : g.plates) Release(mesh);
    glDeleteBuffers(1, &g.casterVbo);
    glDeleteVertexArrays(1, &g.casterVao);
    glDeleteBuffers(1, &g.particleCorners);
    glDeleteBuffers(1, &g.particleInstances);
    glDeleteVertexArrays(1, &g.particleVao);
    glDeleteBuffers(1, &g.uiVbo);
    glDeleteVertexArrays(1, &g.uiVao);
    glDeleteTextures(1, &g.atlas);
    glDeleteTextures(1, &g.shadowTex);
    glDeleteFramebuffers(1, &g.shadowFbo);
    for (const MeshProgram& m : g.lit)
        if (m.id) glDeleteProgram(m.id);
    for (GLuint p : {g.depth, g.particle, g.ui[0].id, g.ui[1].id})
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
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
    glDepthMask(GL_TRUE);
    glClearColor(0.07f, 0.08f, 0.13f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The backdrop is drawn by DrawScene after the opaque meshes; without a camera, here.
    if (!DrawScene()) DrawBackdrop();
    DrawCanvases();
    for (auto& overlay : _overlays) overlay(*this);
    FlushUi();
}

// --- the scene and its shadows ---

void GlesRenderer::DrawBackdrop() {
    // A soft vertical gradient behind the board, at the far plane and depth tested, so the
    // pixels the board already covers are not shaded twice.
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    const glm::vec4 top(0.16f, 0.22f, 0.36f, 1), bottom(0.05f, 0.06f, 0.11f, 1);
    auto corner = [&](float x, float y, glm::vec4 c) {
        _ui.push_back({x, y, 0, 0, 0, 0, 1, 1, 0, 0, c.r, c.g, c.b, c.a});
    };
    corner(0, 0, bottom), corner(w, 0, bottom), corner(w, h, top);
    corner(0, 0, bottom), corner(w, h, top), corner(0, h, top);
    FlushUi(BackdropDepth);
}

const GpuMesh* GlesRenderer::MeshFor(const MeshRenderer& renderer) {
    if (renderer.mesh != MeshKind::Plate) {
        auto it = _gpu->meshes.find(static_cast<int>(renderer.mesh));
        return it == _gpu->meshes.end() ? nullptr : &it->second;
    }
    const Vector3 size = renderer.transform().LossyScale();
    const auto key = std::make_tuple(static_cast<int>(std::lround(size.x * 1000)), static_cast<int>(std::lround(size.y * 1000)),
                                     static_cast<int>(std::lround(size.z * 1000)));
    auto it = _gpu->plates.find(key);
    if (it == _gpu->plates.end()) {
        const float corner = std::min(0.45f, 0.2f * std::min(size.x, size.z));
        const float bevel = std::min(0.06f, 0.5f * size.y);
        it = _gpu->plates.emplace(key, Upload(ProceduralMesh::RoundedBox(size, corner, bevel))).first;
    }
    return &it->second;
}

bool GlesRenderer::DrawScene() {
    Camera* camera = Camera::main();
    if (!camera) return false;

    std::vector<DrawItem> items;
    Vector3 lo(1e9f), hi(-1e9f);              // everything drawn
    Vector3 castLo(1e9f), castHi(-1e9f);      // everything but the plate
    std::vector<std::pair<const ParticleSystem*, Vector3>> effects;
    for (GameObject* obj : World::AllObjects()) {
        if (!obj->ActiveInHierarchy()) continue;
        for (const auto& c : obj->Components()) {
            if (c->IsDestroyed() || !c->enabled()) continue;
            if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
                const Transform& t = obj->transform;
                const Vector3 scale = t.LossyScale();
                if (std::fabs(scale.x * scale.y * scale.z) < 1e-12f) continue;  // collapsed: nothing to see
                const GpuMesh* mesh = MeshFor(*r);
                if (!mesh) continue;
                glm::mat4 model = t.LocalToWorldMatrix();
                // The plate's mesh is built at its size already.
                if (r->mesh == MeshKind::Plate) model = model * glm::scale(glm::mat4(1.0f), 1.0f / scale);
                items.push_back({mesh, model, r->material, r->mesh == MeshKind::Plate});
                const Vector3 p = t.Position();
                const float reach = 0.5f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) +
                                    (r->mesh == MeshKind::Screw ? ProceduralMesh::RodHeight : 0.5f);
                lo = glm::min(lo, p - reach);
                hi = glm::max(hi, p + reach);
                if (r->mesh != MeshKind::Plate) {
                    castLo = glm::min(castLo, p - reach);
                    castHi = glm::max(castHi, p + reach);
                }
            } else if (auto* e = dynamic_cast<const ParticleSystem*>(c.get())) {
                effects.push_back({e, obj->transform.Position()});
            }
        }
    }

    const float aspect = static_cast<float>(_width) / static_cast<float>(_height);
    const glm::mat4 proj = glm::perspectiveLH_NO(camera->fieldOfView * Math::Deg2Rad, aspect, camera->nearClipPlane,
                                                 camera->farClipPlane);
    const Transform& ct = camera->transform();
    const glm::mat4 viewProj = proj * ViewMatrix(ct.Position(), ct.Rotation());

    // The light looks at the middle of the casters, its map just wide enough for them (a shadow
    // falls straight down the light's view, so nothing outside them is shadowed), and deep
    // enough to reach everything drawn.
    glm::mat4 lightViewProj(1.0f);
    if (!items.empty()) {
        const bool anyCaster = castLo.x <= castHi.x;
        const Vector3 centre = anyCaster ? (castLo + castHi) * 0.5f : (lo + hi) * 0.5f;
        const float width = (anyCaster ? glm::length(castHi - castLo) : glm::length(hi - lo)) * 0.5f + 0.1f;
        const float reach = glm::length(hi - lo) * 0.5f + glm::length(centre - (lo + hi) * 0.5f) + 0.1f;
        const glm::mat4 view = glm::lookAtLH(centre + LightDir * (reach * 2), centre, Vector3(0, 0, 1));
        lightViewProj = glm::orthoLH_NO(-width, width, -width, width, reach * 0.5f, reach * 3.5f) * view;
        // The map is redrawn only when a caster or the light's frame moved: a board at rest
        // (most frames) reuses it.
        uint64_t key = 1469598103934665603ull;
        auto hash = [&](const float* f, size_t n) {
            for (size_t i = 0; i < n; ++i) {
                uint32_t bits;
                std::memcpy(&bits, &f[i], sizeof bits);
                key = (key ^ bits) * 1099511628211ull;
            }
        };
        hash(&lightViewProj[0][0], 16);
        for (const DrawItem& item : items) hash(&item.model[0][0], 16);
        if (key != _gpu->shadowKey) {
        _gpu->shadowKey = key;
        glBindFramebuffer(GL_FRAMEBUFFER, _gpu->shadowFbo);
        glViewport(0, 0, ShadowSize, ShadowSize);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Only the sides turned away from the light go into the map: the casters are solids, so
        // that is all of their outline at half the triangles, and a lit surface is never
        // compared with itself. The offset keeps the shadowed sides from shadowing themselves.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glFrontFace(GL_CW);  // see ProceduralMesh.h
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        std::vector<Vector3>& corners = _gpu->casterCorners;
        corners.clear();
        for (const DrawItem& item : items) {
            // The plate is under everything: it has nothing to shadow.
            if (item.plate || !item.mesh->caster) continue;
            // A mirrored caster keeps its far sides behind by turning each triangle round.
            static constexpr size_t Order[2][3] = {{0, 1, 2}, {0, 2, 1}};
            const size_t* order = Order[glm::determinant(glm::mat3(item.model)) < 0 ? 1 : 0];
            const std::vector<Vector3>& shape = *item.mesh->caster;
            for (size_t t = 0; t + 2 < shape.size(); t += 3)
                for (int k = 0; k < 3; ++k) corners.push_back(Vector3(item.model * glm::vec4(shape[t + order[k]], 1.0f)));
        }
        glUseProgram(_gpu->depth);
        glUniformMatrix4fv(_gpu->depthLightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
        glBindVertexArray(_gpu->casterVao);
        glBindBuffer(GL_ARRAY_BUFFER, _gpu->casterVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Vector3)), corners.data(), GL_STREAM_DRAW);
        if (!corners.empty()) {
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
            ++_drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, _width, _height);
        }
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // see ProceduralMesh.h
    glDisable(GL_BLEND);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _gpu->shadowTex);
    const Vector3 eye = ct.Position();
    static const Material fallback{.name = "Default", .color = {0.7f, 0.7f, 0.72f, 1}};
    // Nearest first as far as the kinds go: the nuts, then the screws, the plate last, so the
    // depth test drops the plate's fragments under them before they are shaded.
    std::stable_partition(items.begin(), items.end(), [](const DrawItem& item) { return !item.plate; });
    auto symbolOf = [](const DrawItem& item) {
        const int pattern = item.material ? item.material->pattern : 0;
        return item.mesh->symbolAspect > 0 && pattern >= 1 && pattern <= Gpu::Patterns ? pattern : 0;
    };
    for (int symbols = Gpu::Patterns; symbols >= 0; --symbols) {
        const MeshProgram& m = _gpu->lit[symbols];
        if (std::none_of(items.begin(), items.end(), [&](const DrawItem& item) { return symbolOf(item) == symbols; }))
            continue;
        glUseProgram(m.id);
        glUniformMatrix4fv(m.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniformMatrix4fv(m.lightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
        glUniform3fv(m.cameraPos, 1, &eye.x);
        glUniform3fv(m.lightDir, 1, &LightDir.x);
        glUniform3fv(m.lightColor, 1, &LightColor.x);
        glUniform3fv(m.sky, 1, &Sky.x);
        glUniform3fv(m.ground, 1, &Ground.x);
        glUniform1i(m.shadow, 1);
        for (const DrawItem& item : items) {
            const Material& mat = item.material ? *item.material : fallback;
            if (symbolOf(item) != symbols) continue;
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix4fv(m.model, 1, GL_FALSE, &item.model[0][0]);
            glUniformMatrix3fv(m.normalMat, 1, GL_FALSE, &normalMat[0][0]);
            glUniform4fv(m.color, 1, &mat.color.r);
            glUniform1f(m.metallic, std::clamp(mat.metallic, 0.0f, 1.0f));
            glUniform1f(m.smoothness, std::clamp(mat.smoothness, 0.0f, 1.0f));
            glUniform1f(m.symbolAspect, item.mesh->symbolAspect);
            glBindVertexArray(item.mesh->vao);
            glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
            ++_drawCalls;
        }
    }
    glDisable(GL_CULL_FACE);

    DrawBackdrop();
    _particles.clear();
    for (const auto& [effect, origin] : effects) ParticleSimulation::Simulate(*effect, origin, Time::TimeNs(), _particles);
    if (!_particles.empty()) DrawParticles(viewProj, ct.Right(), ct.Up());
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    return true;
}

// --- particles ---

void GlesRenderer::DrawParticles(const glm::mat4& viewProj, const Vector3& right, const Vector3& up) {
    std::vector<float> data;
    data.reserve(_particles.size() * 8);
    for (const Particle& p : _particles)
        data.insert(data.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
    glUseProgram(_gpu->particle);
    glUniformMatrix4fv(_gpu->pViewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(_gpu->pRight, 1, &right.x);
    glUniform3fv(_gpu->pUp, 1, &up.x);
    glBindVertexArray(_gpu->particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _gpu->particleInstances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(_particles.size()));
    ++_drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// --- the interface ---

void GlesRenderer::PushQuad(const glm::mat3& toScreen, const Rect& local, glm::vec4 color, Shape shape,
                            float radiusUnits, Vector2 uvMin, Vector2 uvMax) {
    if (local.IsEmpty() || color.a <= 0) return;
    // Pixels per unit along each axis of the widget, for the shapes' edges.
    const float sx = glm::length(Vector2(toScreen[0])), sy = glm::length(Vector2(toScreen[1]));
    const float hw = local.size.x * 0.5f * sx, hh = local.size.y * 0.5f * sy;
    const float radius = radiusUnits * std::min(sx, sy);
    const Vector2 corners[4] = {local.min, {local.Max().x, local.min.y}, local.Max(), {local.min.x, local.Max().y}};
    const Vector2 uvs[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    const Vector2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    UiVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 s = toScreen * glm::vec3(corners[i], 1);
        v[i] = {s.x, s.y, uvs[i].x, uvs[i].y, signs[i].x * hw, signs[i].y * hh, hw, hh, radius,
                static_cast<float>(shape), color.r, color.g, color.b, color.a};
    }
    _ui.insert(_ui.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void GlesRenderer::PushText(const glm::mat3& toScreen, std::string_view text, const Rect& local, float size,
                            glm::vec4 color, TextAlignment alignment) {
    if (text.empty() || color.a <= 0 || !_font.Loaded()) return;
    for (const auto& g : _font.Layout(text, local, size, alignment))
        PushQuad(toScreen, Rect{g.min, g.max - g.min}, color, Shape::Glyph, 0, g.uvMin, g.uvMax);
}

void GlesRenderer::DrawCanvases() {
    Canvas::WalkAll([&](const CanvasNode& node) {
        if (node.alpha <= 0 || !node.placement) return;
        const UIPlacement& place = *node.placement;
        if (const Image* image = node.image) {
            glm::vec4 c = image->color;
            c.a *= node.alpha;
            Shape shape = Shape::Rect;
            float radius = 0;
            if (image->sprite == "rounded") {
                shape = Shape::Rounded;
                radius = std::min(32.0f, 0.5f * std::min(place.local.size.x, place.local.size.y));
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
            c.a *= node.alpha;
            PushText(place.toScreen, text->text, place.local, text->fontSize, c, text->alignment);
        }
    });
}

void GlesRenderer::FlushUi(float depth) {
    if (_ui.empty()) return;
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_ui.size() * sizeof(UiVertex)), _ui.data(), GL_STREAM_DRAW);
    // In order, one draw per run of quads that share a program (six vertices a quad).
    int current = -1;
    for (size_t first = 0; first < _ui.size();) {
        const int program = _ui[first].shape == static_cast<float>(Shape::Rect) ? 0 : 1;
        size_t end = first + 6;
        while (end < _ui.size() && (_ui[end].shape == static_cast<float>(Shape::Rect) ? 0 : 1) == program) end += 6;
        if (program != current) glUseProgram(_gpu->ui[current = program].id);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(end - first));
        ++_drawCalls;
        first = end;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    _ui.clear();
}

// --- overlays ---

void GlesRenderer::AddOverlay(std::function<void(GlesRenderer&)> painter) { _overlays.push_back(std::move(painter)); }

void GlesRenderer::FillRect(const Rect& rect, glm::vec4 color, float cornerRadiusPx) {
    PushQuad(glm::mat3(1.0f), rect, color, cornerRadiusPx > 0 ? Shape::Rounded : Shape::Rect, cornerRadiusPx);
}

void GlesRenderer::DrawText(std::string_view text, const Rect& rect, float sizePx, glm::vec4 color, TextAlignment alignment) {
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
