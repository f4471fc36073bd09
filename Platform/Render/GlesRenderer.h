#pragma once
// The OpenGL ES 3.0 backend: the scene in 3D, the particles, the interface over it.
//
// A frame, in order (Render): the shadow map (the light's view of every mesh that casts a
// shadow, each as its stand-in if it has one, redrawn only when something moved); every mesh
// renderer on the DrawList, lit by one directional light with soft shadows, a sky and ground
// ambient and a specular highlight, seen by the main camera (no main camera: no 3D); the
// DrawList's backdrop, a gradient, where no mesh is; the particles of every live effect on the
// DrawList as soft camera-facing sprites (those three are GlesScene's); then the interface:
// the quads the painters put on the frame's UIDrawList, in order, each as its shape within its
// clip, the glyphs from the font atlas. How the interface looks is the painters' business: this
// only draws what they listed.
//
// RenderChanged skips the drawing when the frame would be the very picture drawn last: what
// is drawn is gathered first (every mesh's upload, place, material and program, the camera,
// the light's view, the particles, the backdrop, the interface's list, the frame's size) and
// compared word for word with what the last drawing gathered, so a change to anything drawn
// is drawn, however it was made, and nothing is guessed. What an opaque plain rectangle over the
// whole frame hides is left out of both the drawing and the picture (UIDrawList::DropCovered).
//
// A still scene under a moving interface (a bouncing call to start, the meter's sweeping
// arrow) is not drawn again: when RenderChanged finds the scene's part of the picture the one
// on the screen, it keeps the frame as drawn before the interface (resolved, when the frame is
// multisampled) in a texture, and while the scene stays so, a frame is that texture laid on
// the screen pixel for pixel with the interface over it. And when the driver says which
// picture the screen holds (ScreenAge), only the pixels where the interface changed since are
// drawn again: the rectangle around every quad that moved or changed, where it was and where
// it is, the kept scene and the quads over it clipped to it. A phone's battery is why. Render
// always draws everything, so what it gives (a screenshot) is never a kept picture. Where the
// frame can't be copied, the log says so once and the scene is drawn every frame.
//
// The projection is the camera's own (Camera::WorldToScreenPoint): a world point is drawn
// at the pixel that function names, for a frame the size of the Screen.
//
// Meshes and materials are the game's (Mesh, Material, SurfaceShader): colour, metallic and
// smoothness shade the surface, and a material's surface shader may change its colour (draw
// a decal on the mesh's decal faces, say). The shader sources are files under Shaders/, built
// into the program.
//
// Every GL object the backend draws with is made in one place, MakeGpuObjects (from Init and
// RestoreContext: the interface's and the scene's programs and buffers, the shadow map, the
// font atlas's texture), or, for meshes, surface shaders and the still scene's texture, on
// first use; Shutdown gives every one back, and Shutdown then Init again rebuilds all of it
// with the font already read.
//
// Needs a current GL ES 3.0 context for every call, from Init to Shutdown.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Render/FontAtlas.h"
#include "Platform/Render/RenderBackend.h"
#include "Platform/Render/UIDrawList.h"

class GlesScene;

class GlesRenderer : public RenderBackend {
public:
    GlesRenderer();
    ~GlesRenderer() override;

    // Starts what needs no GL context (reading the font's atlas) on a helper thread, so that
    // a driver can do it while the window and its context are made; Init waits for it.
    // Optional: without it, Init does the same work itself.
    void Prepare(const RenderConfig& config);
    bool Init(const RenderConfig& config, std::string& error) override;
    // The GL context was lost and is back, empty (a phone's browser takes the GPU back from a
    // page in the background): every GL object made before went with the old one. Makes them
    // all again as Init does, keeping the font it read; the game's meshes and shaders upload
    // again as they are drawn, and the next frame is drawn whole. False with a message when
    // the new context can't be set up (the renderer is then shut down).
    bool RestoreContext(std::string& error);
    void Shutdown() override;
    void NewFrame(int width, int height) override;
    void Render() override;
    bool RenderChanged() override;
    void ForgetPicture() override;
    void ScreenAge(int drawnFramesAgo) override { _screenAge = drawnFramesAgo; }
    PixelImage ReadPixels() override;

    // The draw calls the last Render made (for the benchmarks).
    int DrawCallsLastFrame() const { return _drawCalls; }

private:
    struct Gpu;
    struct UiVertex;

    // Every GL object the renderer draws with, in the current context: the one place they are
    // made (Init, RestoreContext).
    bool MakeGpuObjects(std::string& error);
    bool InitInterface(std::string& error);
    // Gathers what the frame shows (the scene's view, the painters' list less what a cover
    // hides) and lists it in _picture; Draw draws what was gathered and keeps the list as the
    // drawn one. still: the scene is the one on the screen, so its kept picture may stand in.
    void Collect();
    void Draw(bool still);
    // The rectangle to draw again over the picture the screen holds, when that is known and
    // worth it; none: the whole frame.
    std::optional<Rect> ChangedSinceScreen() const;
    // The scene (or the backdrop alone) on a cleared frame.
    void DrawScene();
    // Copies the frame drawn so far into the still scene's texture, which then holds scene.
    void KeepStill(std::span<const uint32_t> scene);
    // The still scene's texture over the frame, within damage.
    void DrawStill(const Rect& damage);
    // Only the pixels inside area are drawn from now on (none outside the frame).
    void Scissor(const Rect& area) const;
    void StillUnavailable(const std::string& why);
    void ReleaseStill();
    // Reads the font unless Prepare has or an earlier Init did (without it the texts are not
    // drawn, and the log says why); false, with the reason in error, when the config requires
    // a font that can't be used. UploadAtlas makes its texture.
    bool LoadFont(const RenderConfig& config, std::string& error);
    void UploadAtlas();
    void DrawBackdrop();
    // The interface's quads, each within its clip and damage.
    void DrawInterface(const Rect& damage);
    // Draws the vertices, six a quad, in runs that share a program and a clip. depth > 0:
    // opaque, at that depth (in clip space), tested and not written, for the backdrop; else
    // blended over everything.
    void FlushUi(const std::vector<UiVertex>& vertices, const std::vector<Rect>& clips,
                 float depth = 0);
    static constexpr float BackdropDepth = 0.99999f;

    std::unique_ptr<Gpu> _gpu;
    std::unique_ptr<GlesScene> _scene;
    FontAtlas _font;
    CheckedFile _fontFile;  // the file _font was read from
    UIDrawList _interface;
    std::vector<UiVertex> _vertices, _backdrop;
    std::vector<Rect> _clips;  // a quad's clip for each quad of _vertices
    bool _sceneShown = false;
    // What the frame gathered shows, and what the last one drawn showed (_pictureKnown); the
    // first _sceneWords words of each are the frame's size and its scene.
    std::vector<uint32_t> _picture, _drawnPicture;
    std::ptrdiff_t _sceneWords = 0, _drawnSceneWords = 0;
    bool _pictureKnown = false;
    // The scene the still scene's texture holds (none: empty), and whether it can't be kept.
    std::vector<uint32_t> _stillScene;
    bool _stillUnavailable = false;
    // The quads of the last frame drawn, what each of the last few drawn frames drew again
    // (newest first; the whole frame when all of it), how many of those there are, and how
    // old the screen's picture will be (ScreenAge).
    std::vector<UIQuad> _drawnQuads;
    std::array<Rect, 3> _recentDamage{};
    int _recentDrawn = 0;
    int _screenAge = 0;
    int _width = 1, _height = 1;
    int _drawCalls = 0;
    bool _ready = false;
    // What Prepare is doing or did: the font it reads, whether that worked and why not.
    std::jthread _preparing;
    CheckedFile _preparedFont;
    std::string _preparedFontError;
    bool _preparedFontLoaded = false;
};
