#pragma once
// The 3D part of the GL ES backend: the shadow pass, the mesh pass and the particles, fed by
// the DrawList. Used by GlesRenderer only; see GlesRenderer.h for what a frame shows.
//
// A frame: Begin collects what the main camera sees from the DrawList (no camera: nothing to
// draw): every mesh with its place, material and program, the light's view and the live
// particles, which is all the passes below read; AppendPicture lists that for the renderer's
// comparison with the frame before. DrawShadowMap redraws the light's depth map when a caster
// or the light moved, DrawMeshes draws every mesh lit and shadowed, grouped by program
// (materials with a surface shader first, the plain ones last; meshes marked drawLast after
// the rest of their group), DrawParticles the live effects' particles over what is there.
//
// Meshes and surface shaders are uploaded and compiled the first time they are drawn and
// given back once the game frees them (see RenderResource).

#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Render/ParticleSimulation.h"

class Mesh;
class SurfaceShader;
class ParticleSystem;
struct Material;

class GlesScene {
public:
    explicit GlesScene(int& drawCalls) : _drawCalls(drawCalls) {}
    ~GlesScene();

    bool Init(std::string& error);
    void Shutdown();

    // The frame's view for a frame of width x height; false without a main camera.
    bool Begin(int width, int height);
    // Appends, as 32-bit words, everything of the frame's view that decides its pixels: two
    // views that append the same words draw the same picture.
    void AppendPicture(std::vector<uint32_t>& out) const;
    // Leaves target (the framebuffer the frame is drawn into) bound, at the frame's viewport.
    void DrawShadowMap(GLuint target);
    void DrawMeshes();
    void DrawParticles();

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        float decalAspect = 0;
        bool castsShadow = false;
        // What goes into the shadow map, three corners a triangle: the mesh's stand-in or the
        // mesh itself. The casters of a frame are placed on the CPU and drawn in one call,
        // which costs the software rasterizer far less than a draw per caster.
        std::vector<Vector3> caster;
        std::weak_ptr<const void> owner;  // the Mesh's token
        bool failed = false;              // its data can't be drawn (logged once)
        uint64_t serial = 0;              // never repeats: GL may reuse a freed upload's names
    };
    struct LitProgram {
        GLuint id = 0;
        GLint model, viewProj, lightViewProj, normalMat, color, metallic, smoothness, decalAspect,
            cameraPos, lightDir, lightColor, sky, ground, shadow;
        std::weak_ptr<const void> owner;  // the SurfaceShader's token; none for the plain one
        bool failed = false;              // did not compile (logged once): drawn plain
        uint64_t serial = 0;              // never repeats
    };
    struct Item {
        const GpuMesh* mesh;
        glm::mat4 model;
        const Material* material;
        const LitProgram* program;
        bool last;
    };

    // The upload of a mesh, at size for one built for its object's size; nullptr if it can't
    // be drawn.
    const GpuMesh* MeshFor(const Mesh& mesh, Vector3 size);
    const LitProgram& ProgramFor(const Material* material);
    bool MakeLitProgram(LitProgram& program, const std::string& fsPrelude, const std::string& fs,
                        std::string& error);
    // Gives back the uploads of meshes and shaders the game has freed.
    void ReleaseOrphans();
    // The light's view of the frame's meshes, from _items and their bounds.
    void PlaceLight();
    static GpuMesh Upload(const struct MeshData& data);
    static void Release(GpuMesh& mesh);

    int& _drawCalls;
    int _width = 1, _height = 1;
    bool _ready = false;
    uint64_t _nextSerial = 1;

    LitProgram _plain;
    std::unordered_map<uint64_t, LitProgram> _shaded;  // by surface shader
    GLuint _depth = 0, _particle = 0;
    GLint _depthLightViewProj = -1;
    GLint _pViewProj = -1, _pRight = -1, _pUp = -1;

    std::unordered_map<uint64_t, GpuMesh> _meshes;  // by mesh
    std::map<std::tuple<uint64_t, int, int, int>, GpuMesh>
        _sized;  // by mesh and size in thousandths

    GLuint _casterVao = 0, _casterVbo = 0;
    std::vector<Vector3> _casterCorners;  // the frame's casters, in the world
    GLuint _shadowFbo = 0, _shadowTex = 0;
    uint64_t _shadowKey = 0;  // what the shadow map was last drawn for
    GLuint _particleVao = 0, _particleCorners = 0, _particleInstances = 0;

    // The frame's view, from Begin.
    std::vector<Item> _items;                  // in the order drawn
    std::vector<const LitProgram*> _programs;  // in the order drawn
    std::vector<Particle> _particles;
    std::vector<float> _particleData;  // _particles as the particle shader's instances
    Vector3 _lo{0}, _hi{0};            // everything drawn
    Vector3 _castLo{0}, _castHi{0};    // every caster
    glm::mat4 _viewProj{1.0f}, _lightViewProj{1.0f};
    Vector3 _eye{0}, _right{1, 0, 0}, _up{0, 1, 0};
};
