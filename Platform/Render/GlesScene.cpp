/*
 * Turns the camera, mesh renderers and effects into OpenGL ES draw calls, in two halves: gathering
 * and drawing. Begin fills the item, program and particle lists and works out the camera's and the
 * light's matrices; when it gives true, AppendPicture can write those down as words, and
 * DrawShadowMap, DrawMeshes and DrawParticles draw from them in that order, since the mesh pass
 * samples the shadow map and the particle pass counts on GL state set before it. Uploaded meshes
 * and surface programs are cached between frames, with serial numbers telling one upload from the
 * next. Init must succeed before the first Begin, and Shutdown empties the caches too.
 */
#include "Platform/Render/GlesScene.h"

// Sections: lighting; init and shutdown; uploads and programs; the frame's view; the shadow
// pass; the mesh pass; particles.

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/Camera.h"
#include "Platform/Render/DrawList.h"
#include "Platform/Render/GlHelpers.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/ParticleSystem.h"
#include "Platform/Render/SurfaceShader.h"
#include "RenderShaders.h"

namespace {
// --- lighting ---

// The light: from above, a little to the right and in front of the scene's middle.
const Vector3 LightDir = glm::normalize(Vector3(0.35f, 1.0f, -0.45f));
// The three colours are fixed, so AppendPicture doesn't list them. One that could change while
// running would have to go in there, or a scene otherwise at rest would not be drawn again with
// the new colour.
const Vector3 LightColor(1.05f, 1.0f, 0.93f);
const Vector3 Sky(0.58f, 0.62f, 0.74f);
const Vector3 Ground(0.20f, 0.19f, 0.21f);
// Texels along each side of the map. PlaceLight stretches them over its whole box: at a half width
// of 3.6 units, a texel covers 7.2 / 768, about 0.009 units.
constexpr int ShadowSize = 768;
// What a mesh renderer with no material is drawn with.
const Material Fallback{.name = "Default", .color = {0.7f, 0.7f, 0.72f, 1}};

// Where a surface shader's source goes in the mesh shader.
constexpr std::string_view SurfaceMark = "//@surface";

// The camera's view, in the engine's left-handed space: x right, y up, z forward, with the
// same vertical field of view and aspect as Camera::WorldToScreenPoint.
glm::mat4 ViewMatrix(const Vector3& position, const Quaternion& rotation) {
    // The inverse of the camera's place and turn takes world points into camera space. The camera
    // object's scale is left out, so scaling it doesn't distort the view.
    return glm::inverse(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation));
}

// The shadow map takes the sides of a caster turned away from the light (see DrawShadowMap):
// a sheet, which has no far side, goes in once each way round.
std::vector<Vector3> Corners(const MeshData& data, bool sheet) {
    // The indices are spelled out into plain corners, three a triangle, because DrawShadowMap
    // joins all casters in one buffer without indices. A sheet of 6 indices gives 12 corners: its
    // two triangles, then both again with the second and third corner swapped. The sheet loop
    // reads three indices at a time, so their count must be a multiple of three.
    std::vector<Vector3> corners;
    for (uint32_t i : data.indices) corners.push_back(data.vertices[i].position);
    if (sheet)
        for (size_t t = 0; t < data.indices.size(); t += 3)
            for (size_t k : {0, 2, 1})
                corners.push_back(data.vertices[data.indices[t + k]].position);
    return corners;
}
}  // namespace

// --- init and shutdown ---

GlesScene::~GlesScene() = default;

// Links the shared mesh vertex shader with the given fragment source and looks up the uniforms
// DrawMeshes sets. A name the linked program doesn't use gets location -1, which the glUniform
// calls ignore, so one struct serves the plain program and every surface shader. On failure the id
// is 0 and error holds the reason.
bool GlesScene::MakeLitProgram(LitProgram& m, const std::string& fsPrelude, const std::string& fs,
                               std::string& error) {
    m.id = gl::Link(render_shaders::MeshVert, fs, error, fsPrelude);
    if (!m.id) return false;
    const GLuint p = m.id;
    m.model = glGetUniformLocation(p, "uModel");
    m.viewProj = glGetUniformLocation(p, "uViewProj");
    m.lightViewProj = glGetUniformLocation(p, "uLightViewProj");
    m.normalMat = glGetUniformLocation(p, "uNormalMat");
    m.color = glGetUniformLocation(p, "uColor");
    m.metallic = glGetUniformLocation(p, "uMetallic");
    m.smoothness = glGetUniformLocation(p, "uSmoothness");
    m.decalAspect = glGetUniformLocation(p, "uDecalAspect");
    m.cameraPos = glGetUniformLocation(p, "uCameraPos");
    m.lightDir = glGetUniformLocation(p, "uLightDir");
    m.lightColor = glGetUniformLocation(p, "uLightColor");
    m.sky = glGetUniformLocation(p, "uSky");
    m.ground = glGetUniformLocation(p, "uGround");
    m.shadow = glGetUniformLocation(p, "uShadow");
    return true;
}

// Makes the programs first, then the buffers, vertex arrays and shadow map. After a false return,
// Shutdown still gives back whatever was made: it deletes the programs whether or not _ready was
// set.
bool GlesScene::Init(std::string& error) {
    if (!MakeLitProgram(_plain, "#version 300 es\n", render_shaders::MeshFrag, error)) return false;
    // The counter isn't set back by Shutdown, so a program made anew gets a new serial, and a
    // picture listed before it never passes for one drawn with it.
    _plain.serial = _nextSerial++;
    _depth = gl::Link(render_shaders::DepthVert, render_shaders::DepthFrag, error);
    if (_depth)
        _particle = gl::Link(render_shaders::ParticleVert, render_shaders::ParticleFrag, error);
    // Catches both failures: when the depth program doesn't link, the particle program isn't tried
    // and stays 0, and error keeps the first reason.
    if (!_particle) return false;
    _depthLightViewProj = glGetUniformLocation(_depth, "uLightViewProj");
    _pViewProj = glGetUniformLocation(_particle, "uViewProj");
    _pRight = glGetUniformLocation(_particle, "uRight");
    _pUp = glGetUniformLocation(_particle, "uUp");

    glGenVertexArrays(1, &_casterVao);
    glBindVertexArray(_casterVao);
    glGenBuffers(1, &_casterVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _casterVbo);
    // Attribute 0 reads tightly packed positions, the layout DrawShadowMap fills. The vertex array
    // remembers the buffer, so refilling that buffer later needs no new setup.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);

    // Particles: one corner quad, drawn once per particle.
    glGenVertexArrays(1, &_particleVao);
    glBindVertexArray(_particleVao);
    const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &_particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, _particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &_particleInstances);
    glBindBuffer(GL_ARRAY_BUFFER, _particleInstances);
    // A particle is 8 floats, 32 bytes: position and size in attribute 1, colour in attribute 2
    // from byte 16. Begin writes _particleData in this order, so the two must change together.
    const auto pstride = static_cast<GLsizei>(sizeof(float) * 8);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, pstride, nullptr);
    // A divisor of 1 moves on once per particle instead of once per corner, so all four corners of
    // a sprite read the same values.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pstride,
                          reinterpret_cast<void*>(sizeof(float) * 4));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    // The shadow map: depth only, compared in the shader with filtering.
    glGenTextures(1, &_shadowTex);
    glBindTexture(GL_TEXTURE_2D, _shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowSize, ShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With the comparison on, a lookup gives how far the point passes the depth test rather than a
    // depth, and linear filtering blends the results of neighbouring texels. ES 3.0 allows linear
    // filtering of a depth texture only in this mode.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTex, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour drawing and reading are both turned off for this
    // framebuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Set before the result of the framebuffer check is looked at, so that Shutdown frees the
    // buffers and textures when the check failed too.
    _ready = true;
    if (!shadowOk) {
        error = "the shadow map's framebuffer is incomplete";
        return false;
    }
    return true;
}

// Can be called after an Init that failed part way, or twice: ids are tested or set back to 0, and
// the caches are emptied. The GL context must still be current for the deletions.
void GlesScene::Shutdown() {
    for (auto& [id, mesh] : _meshes) Release(mesh);
    for (auto& [key, mesh] : _sized) Release(mesh);
    _meshes.clear();
    _sized.clear();
    for (auto& [id, program] : _shaded)
        if (program.id) glDeleteProgram(program.id);
    _shaded.clear();
    for (GLuint p : {_plain.id, _depth, _particle})
        if (p) glDeleteProgram(p);
    _plain = {};
    _depth = _particle = 0;
    if (!_ready) return;
    glDeleteBuffers(1, &_casterVbo);
    glDeleteVertexArrays(1, &_casterVao);
    glDeleteBuffers(1, &_particleCorners);
    glDeleteBuffers(1, &_particleInstances);
    glDeleteVertexArrays(1, &_particleVao);
    glDeleteTextures(1, &_shadowTex);
    glDeleteFramebuffers(1, &_shadowFbo);
    _casterVbo = _casterVao = _particleCorners = _particleInstances = _particleVao = _shadowTex =
        _shadowFbo = 0;
    // A new shadow map starts with nothing drawn in it, so the key of the old one must not let
    // DrawShadowMap skip the first drawing.
    _shadowKey = 0;
    _ready = false;
}

// --- uploads and programs ---

GlesScene::GpuMesh GlesScene::Upload(const MeshData& data) {
    GpuMesh g;
    g.decalAspect = data.decalAspect;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, decal)));
    // The vertex array is let go while the index buffer is still bound, because that binding is
    // part of the vertex array: unbinding the index buffer first would take it out, and
    // glDrawElements would have no indices.
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(data.indices.size());
    return g;
}

// An entry that failed to build has no vertex array and no buffers, so only the struct is reset.
void GlesScene::Release(GpuMesh& g) {
    if (g.vao) {
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
        glDeleteVertexArrays(1, &g.vao);
    }
    g = {};
}

// Gives the cached upload of a mesh, making it on first use, or null when its data has a problem.
// The pointer leads to the cache's own entry and Begin keeps it in _items for the frame, so the
// caches must not move entries as they grow, nor drop one between Begin and the last draw.
const GlesScene::GpuMesh* GlesScene::MeshFor(const Mesh& mesh, Vector3 size) {
    const MeshDesc& d = mesh.desc;
    auto make = [&](const MeshData& data, const std::string& problem) {
        GpuMesh g;
        if (!problem.empty()) {
            Log::Error(problem + ": not drawn");
            // The failed entry is cached like any other, so the problem is logged once and not
            // again each frame.
            g.failed = true;
        } else {
            g = Upload(data);
            g.castsShadow = d.castsShadow;
            if (d.castsShadow) g.caster = Corners(d.shadow ? *d.shadow : data, d.sheet);
        }
        // The token tells ReleaseOrphans when the game's mesh is gone; holding it here doesn't
        // keep the mesh alive.
        g.owner = mesh.Token();
        g.serial = _nextSerial++;
        return g;
    };
    GpuMesh* g = nullptr;
    if (!d.buildForSize) {
        auto it = _meshes.find(mesh.ResourceId());
        if (it == _meshes.end())
            it = _meshes.emplace(mesh.ResourceId(), make(d.data, mesh.Problem())).first;
        g = &it->second;
    } else {
        // Sizes are told apart to a thousandth of a unit, so tiny differences don't each cost an
        // upload: widths 1.2001 and 1.2004 both give 1200 and share the mesh built for whichever
        // came first.
        const auto key =
            std::make_tuple(mesh.ResourceId(), static_cast<int>(std::lround(size.x * 1000)),
                            static_cast<int>(std::lround(size.y * 1000)),
                            static_cast<int>(std::lround(size.z * 1000)));
        auto it = _sized.find(key);
        if (it == _sized.end()) {
            const MeshData data = d.buildForSize(size);
            it = _sized.emplace(key, make(data, Mesh::Check(d.name, "buildForSize", data))).first;
        }
        g = &it->second;
    }
    return g->failed ? nullptr : g;
}

// Picks the program for a material: the plain one when there is no material or no surface shader,
// else one compiled on first use and kept by the shader's id.
const GlesScene::LitProgram& GlesScene::ProgramFor(const Material* material) {
    const SurfaceShader* shader = material ? material->shader : nullptr;
    if (!shader) return _plain;
    auto it = _shaded.find(shader->ResourceId());
    if (it == _shaded.end()) {
        LitProgram program;
        std::string fs(render_shaders::MeshFrag), error;
        // The shader's own source takes the place of the mark, inside the shared lighting code.
        // The prelude is handed over separately, because a #version line has to come before
        // everything else.
        if (const size_t at = fs.find(SurfaceMark); at != std::string::npos)
            fs.replace(at, SurfaceMark.size(), shader->source);
        if (!MakeLitProgram(program, "#version 300 es\n#define SURFACE 1\n", fs, error)) {
            Log::Error(fmt::format(
                "surface shader {}: source: does not compile ({}); its materials are drawn plain",
                shader->name, error));
            // The failure is remembered, so a broken shader is compiled and logged once, and later
            // calls go straight to the plain program.
            program = {};
            program.failed = true;
        }
        program.owner = shader->Token();
        program.serial = _nextSerial++;
        it = _shaded.emplace(shader->ResourceId(), program).first;
    }
    return it->second.failed ? _plain : it->second;
}

// Gives back the GL objects of meshes and shaders the game has let go of. A mesh built for several
// sizes has an entry for each, and all of them go, since they share one owner.
void GlesScene::ReleaseOrphans() {
    for (auto it = _meshes.begin(); it != _meshes.end();)
        if (it->second.owner.expired()) {
            Release(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    for (auto it = _sized.begin(); it != _sized.end();)
        if (it->second.owner.expired()) {
            Release(it->second);
            it = _sized.erase(it);
        } else {
            ++it;
        }
    for (auto it = _shaded.begin(); it != _shaded.end();)
        if (it->second.owner.expired()) {
            if (it->second.id) glDeleteProgram(it->second.id);
            it = _shaded.erase(it);
        } else {
            ++it;
        }
}

// --- the frame's view ---

bool GlesScene::Begin(int width, int height) {
    _width = width;
    _height = height;
    // Has to come before the lists are gathered, as items point into the caches. It stands ahead
    // of the camera test, so orphans are freed in frames without 3D too.
    ReleaseOrphans();
    _items.clear();
    _programs.clear();
    _particles.clear();
    _particleData.clear();
    Camera* camera = Camera::main();
    // With no camera the lists stay empty but the matrices keep their old values, so AppendPicture
    // means something only after Begin gave true.
    if (!camera) return false;

    // Both boxes start inside out, so the first mesh sets them. A cast box still inside out at the
    // end tells PlaceLight that nothing casts a shadow.
    _lo = Vector3(1e9f), _hi = Vector3(-1e9f);
    _castLo = Vector3(1e9f), _castHi = Vector3(-1e9f);
    for (const MeshRenderer* r : DrawList::Meshes()) {
        if (!r->mesh) continue;
        const Transform& t = r->transform();
        const Vector3 scale = t.LossyScale();
        // This also keeps out scales that would break the sums below: 1 / scale would divide by
        // zero, and DrawMeshes could not invert the matrix for the normals.
        if (std::fabs(scale.x * scale.y * scale.z) < 1e-12f) continue;  // collapsed: nothing to see
        const GpuMesh* mesh = MeshFor(*r->mesh, scale);
        if (!mesh) continue;
        glm::mat4 model = t.LocalToWorldMatrix();
        // A mesh built for its object's size has its scale in it already.
        if (r->mesh->desc.buildForSize) model = model * glm::scale(glm::mat4(1.0f), 1.0f / scale);
        _items.push_back({mesh, model, r->material, nullptr, r->mesh->desc.drawLast});
        const Vector3 p = t.Position();
        // A rough reach, the same along each axis: half the largest side plus the mesh's own
        // extent. A scale of (2, 1, 4) with extent 0 gives 2.
        const float reach =
            0.5f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) +
            r->mesh->desc.extent;
        _lo = glm::min(_lo, p - reach);
        _hi = glm::max(_hi, p + reach);
        if (mesh->castsShadow) {
            _castLo = glm::min(_castLo, p - reach);
            _castHi = glm::max(_castHi, p + reach);
        }
    }
    // The programs in the order they are drawn: each surface shader as first met, the plain
    // one last; and in each, the meshes marked to go last after the rest.
    for (Item& item : _items) {
        // Kept as a pointer while later items may still add programs, so the program cache must
        // not move its entries either.
        item.program = &ProgramFor(item.material);
        if (item.program != &_plain &&
            std::find(_programs.begin(), _programs.end(), item.program) == _programs.end())
            _programs.push_back(item.program);
    }
    _programs.push_back(&_plain);
    std::stable_partition(_items.begin(), _items.end(),
                          [](const Item& item) { return !item.last; });
    // Needs the finished boxes, so it comes after every mesh has been met.
    PlaceLight();

    for (const ParticleSystem* e : DrawList::Effects())
        ParticleSimulation::Simulate(*e, e->transform().Position(), Time::TimeNs(), _particles);
    _particleData.reserve(_particles.size() * 8);
    for (const Particle& p : _particles)
        _particleData.insert(_particleData.end(), {p.position.x, p.position.y, p.position.z, p.size,
                                                   p.color.r, p.color.g, p.color.b, p.color.a});

    // The projection is left-handed to match ViewMatrix, with depth from -1 to 1 as GL's clip
    // space has it.
    const float aspect = static_cast<float>(_width) / static_cast<float>(_height);
    const glm::mat4 proj = glm::perspectiveLH_NO(camera->fieldOfView * Math::Deg2Rad, aspect,
                                                 camera->nearClipPlane, camera->farClipPlane);
    const Transform& ct = camera->transform();
    _viewProj = proj * ViewMatrix(ct.Position(), ct.Rotation());
    _eye = ct.Position();
    _right = ct.Right();
    _up = ct.Up();
    return true;
}

// Lists what the drawing methods use, as 32-bit words: 35 for the matrices and the eye, 27 a mesh,
// then the particle count and the particles. Two meshes without particles make 35 + 54 + 1 = 90.
// Any changeable value newly used in drawing must be added here, or a change in it alone goes
// unnoticed.
void GlesScene::AppendPicture(std::vector<uint32_t>& out) const {
    auto words = [&out](const void* data, size_t bytes) {
        // The bytes are copied as they are, so each block must be a multiple of 4 bytes long.
        const size_t at = out.size();
        out.resize(at + bytes / 4);
        std::memcpy(out.data() + at, data, bytes);
    };
    auto serial = [&](uint64_t n) { words(&n, sizeof n); };
    words(&_viewProj[0][0], sizeof _viewProj);
    words(&_lightViewProj[0][0], sizeof _lightViewProj);
    words(&_eye.x, sizeof _eye);
    for (const Item& item : _items) {
        const Material& mat = item.material ? *item.material : Fallback;
        // Serials stand for the upload and the program in place of their contents or GL ids, which
        // GL may hand out again after a deletion.
        serial(item.mesh->serial);
        serial(item.program->serial);
        words(&item.model[0][0], sizeof item.model);
        // Metallic and smoothness are clamped just as DrawMeshes clamps them, so going from 1.5 to
        // 2, which looks the same, doesn't count as a change.
        const float surface[7] = {mat.color.r,
                                  mat.color.g,
                                  mat.color.b,
                                  mat.color.a,
                                  std::clamp(mat.metallic, 0.0f, 1.0f),
                                  std::clamp(mat.smoothness, 0.0f, 1.0f),
                                  item.mesh->decalAspect};
        words(surface, sizeof surface);
    }
    const uint32_t particles = static_cast<uint32_t>(_particles.size());
    words(&particles, sizeof particles);
    if (particles == 0) return;
    // The camera's right and up serve only to turn the sprites, so they are listed only when there
    // are some.
    words(&_right.x, sizeof _right);
    words(&_up.x, sizeof _up);
    words(_particleData.data(), _particleData.size() * sizeof(float));
}

// --- the shadow pass ---

void GlesScene::PlaceLight() {
    // Without meshes the matrix is the identity rather than the last frame's, so the listed
    // picture doesn't depend on what was there before.
    _lightViewProj = glm::mat4(1.0f);
    if (_items.empty()) return;
    // The light looks at the middle of the casters, its map just wide enough for them (a shadow
    // falls straight down the light's view, so nothing outside them is shadowed), and deep
    // enough to reach everything drawn.
    const bool anyCaster = _castLo.x <= _castHi.x;
    // When nothing casts, the box of everything drawn stands in, as the inside-out cast box would
    // give no usable frame.
    const Vector3 centre = anyCaster ? (_castLo + _castHi) * 0.5f : (_lo + _hi) * 0.5f;
    // Half the box's diagonal, so the box fits whichever way the light is turned: casters spanning
    // 6 by 2 by 3 have a diagonal of 7, giving 3.6. The 0.1 keeps the width above zero.
    const float width =
        (anyCaster ? glm::length(_castHi - _castLo) : glm::length(_hi - _lo)) * 0.5f + 0.1f;
    // Half the whole box's diagonal plus the distance between the two middles is at least as far
    // as any point of that box lies from centre.
    const float reach =
        glm::length(_hi - _lo) * 0.5f + glm::length(centre - (_lo + _hi) * 0.5f) + 0.1f;
    // With a reach of 10, the light stands 20 from centre and sees depths from 5 to 35, which is
    // 15 to either side of centre. The up vector is z because the light falls mostly along y; an
    // up parallel to the light would give no valid view.
    const glm::mat4 view = glm::lookAtLH(centre + LightDir * (reach * 2), centre, Vector3(0, 0, 1));
    _lightViewProj =
        glm::orthoLH_NO(-width, width, -width, width, reach * 0.5f, reach * 3.5f) * view;
}

// Returns early when there is nothing to do, leaving framebuffer and viewport untouched, so target
// must already be bound with its viewport set. After a redraw both are put back here.
void GlesScene::DrawShadowMap(GLuint target) {
    if (_items.empty()) return;

    // The map is redrawn only when a caster or the light's frame moved: a scene at rest (most
    // frames) reuses it.
    uint64_t key = 1469598103934665603ull;
    // Works on the bits of the floats, and each step feeds on the last, so the same numbers in
    // another order give another key.
    auto hash = [&](const float* f, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &f[i], sizeof bits);
            key = (key ^ bits) * 1099511628211ull;
        }
    };
    hash(&_lightViewProj[0][0], 16);
    for (const Item& item : _items) hash(&item.model[0][0], 16);
    if (key == _shadowKey) return;
    _shadowKey = key;

    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, ShadowSize, ShadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask, so writing must be on before the clear or the old shadows
    // would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only the sides turned away from the light go into the map: the casters are solids, so
    // that is all of their outline at half the triangles, and a lit surface is never compared
    // with itself. The offset keeps the shadowed sides from shadowing themselves.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);  // see Mesh.h
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    std::vector<Vector3>& corners = _casterCorners;
    corners.clear();
    for (const Item& item : _items) {
        if (!item.mesh->castsShadow) continue;
        // A mirrored caster keeps its far sides behind by turning each triangle round.
        static constexpr size_t Order[2][3] = {{0, 1, 2}, {0, 2, 1}};
        // A scale of (-1, 1, 1) has determinant -1 and turns every triangle's winding over;
        // reading the corners as 0, 2, 1 turns it back, so one culling setting suits all casters.
        const size_t* order = Order[glm::determinant(glm::mat3(item.model)) < 0 ? 1 : 0];
        const std::vector<Vector3>& shape = item.mesh->caster;
        // Corners go in already in world space, so the depth shader needs only the light's matrix
        // and all casters share one draw call.
        for (size_t t = 0; t + 2 < shape.size(); t += 3)
            for (int k = 0; k < 3; ++k)
                corners.push_back(Vector3(item.model * glm::vec4(shape[t + order[k]], 1.0f)));
    }
    glUseProgram(_depth);
    glUniformMatrix4fv(_depthLightViewProj, 1, GL_FALSE, &_lightViewProj[0][0]);
    glBindVertexArray(_casterVao);
    glBindBuffer(GL_ARRAY_BUFFER, _casterVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Vector3)),
                 corners.data(), GL_STREAM_DRAW);
    // With no casters the draw is skipped, but the clear above has already emptied the map, so no
    // old shadow lingers.
    if (!corners.empty()) {
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
        ++_drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, _width, _height);
}

// --- the mesh pass ---

void GlesScene::DrawMeshes() {
    // Sets all the state it relies on, because the shadow pass leaves front faces culled when it
    // ran and nothing changed when it was skipped.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // see Mesh.h
    glDisable(GL_BLEND);

    // Unit 1 matches the value given to the shadow sampler below, and it stays the active unit
    // after this method.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowTex);
    for (const LitProgram* program : _programs) {
        const LitProgram& m = *program;
        // The plain program is on the list every frame, even when no mesh uses it, so its uniforms
        // are set only if some item needs it.
        if (std::none_of(_items.begin(), _items.end(),
                         [&](const Item& item) { return item.program == program; }))
            continue;
        glUseProgram(m.id);
        // Uniforms belong to the program they were set on, so the view and the light are given
        // again for each one.
        glUniformMatrix4fv(m.viewProj, 1, GL_FALSE, &_viewProj[0][0]);
        glUniformMatrix4fv(m.lightViewProj, 1, GL_FALSE, &_lightViewProj[0][0]);
        glUniform3fv(m.cameraPos, 1, &_eye.x);
        glUniform3fv(m.lightDir, 1, &LightDir.x);
        glUniform3fv(m.lightColor, 1, &LightColor.x);
        glUniform3fv(m.sky, 1, &Sky.x);
        glUniform3fv(m.ground, 1, &Ground.x);
        glUniform1i(m.shadow, 1);
        for (const Item& item : _items) {
            if (item.program != program) continue;
            const Material& mat = item.material ? *item.material : Fallback;
            // The inverse transpose keeps normals at right angles to a surface scaled unevenly:
            // with scale (2, 1, 1), a normal's x is halved while the surface's is doubled.
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix4fv(m.model, 1, GL_FALSE, &item.model[0][0]);
            glUniformMatrix3fv(m.normalMat, 1, GL_FALSE, &normalMat[0][0]);
            glUniform4fv(m.color, 1, &mat.color.r);
            glUniform1f(m.metallic, std::clamp(mat.metallic, 0.0f, 1.0f));
            glUniform1f(m.smoothness, std::clamp(mat.smoothness, 0.0f, 1.0f));
            glUniform1f(m.decalAspect, item.mesh->decalAspect);
            glBindVertexArray(item.mesh->vao);
            glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
            ++_drawCalls;
        }
    }
    // The particle quad's corners in Init run counter-clockwise, a back face under GL_CW, so
    // culling must not stay on for the sprites.
    glDisable(GL_CULL_FACE);
}

// --- particles ---

void GlesScene::DrawParticles() {
    // The depth test isn't turned on here and must still be on from before, as it is what hides
    // the sprites behind meshes.
    if (!_particles.empty()) {
        const std::vector<float>& data = _particleData;
        glUseProgram(_particle);
        glUniformMatrix4fv(_pViewProj, 1, GL_FALSE, &_viewProj[0][0]);
        glUniform3fv(_pRight, 1, &_right.x);
        glUniform3fv(_pUp, 1, &_up.x);
        glBindVertexArray(_particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, _particleInstances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STREAM_DRAW);
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that an opaque frame stays opaque: a sprite at alpha 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Sprites are tested against depth but don't write it, so the clear corners of one never
        // cut a hole in another drawn after it.
        glDepthMask(GL_FALSE);
        glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(_particles.size()));
        ++_drawCalls;
        // Turned on again because a later depth clear would do nothing with the mask off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Done with or without particles, so whatever is drawn next finds the depth test off and no
    // vertex array bound.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}
