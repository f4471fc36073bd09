#pragma once
// The OpenGL ES 3.0 backend: the scene in 3D, the particles, the interface over it.
//
// A frame, in order (Render): the shadow map (the light's view of every mesh that casts a
// shadow, each as its stand-in if it has one, redrawn only when something moved); every mesh
// renderer on the DrawList, lit by one directional light with soft shadows, a sky and ground
// ambient and a specular highlight, seen by the main camera (no main camera: no 3D); a
// background gradient where no mesh is; the particles of every live effect on the DrawList as
// soft camera-facing sprites (those three are GlesScene's); every canvas node in draw
// order (images as rectangles tinted by colour times group opacity, a button that can't be
// pressed now faded with everything on it, the built-in sprites
// "rounded", "coin", "circle" and "arrow" as shapes, texts from the font atlas); then the
// overlays a driver added (AddOverlay), drawn with FillRect and DrawText in screen pixels.
//
// RenderChanged skips the drawing when the frame would be the very picture drawn last: what
// is drawn is gathered first (every mesh's upload, place, material and program, the camera,
// the light's view, the particles, every quad and glyph of the canvases and the overlays, the
// frame's size) and compared word for word with what the last drawing gathered, so a change
// to anything drawn is drawn, however it was made, and nothing is guessed. What an opaque
// plain rectangle over the whole frame hides is left out of both the drawing and the picture.
//
// The projection is the camera's own (Camera::WorldToScreenPoint): a world point is drawn
// at the pixel that function names, for a frame the size of the Screen.
//
// Meshes and materials are the game's (Mesh, Material, SurfaceShader): colour, metallic and
// smoothness shade the surface, and a material's surface shader may change its colour (draw
// a decal on the mesh's decal faces, say). The shader sources are files under Shaders/, built
// into the program.
//
// Needs a current GL ES 3.0 context for every call, from Init to Shutdown.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Render/FontAtlas.h"
#include "Platform/Render/RenderBackend.h"
#include "Platform/UI/Rect.h"
#include "Platform/UI/Text.h"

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
    void Shutdown() override;
    void NewFrame(int width, int height) override;
    void Render() override;
    bool RenderChanged() override;
    void ForgetPicture() override;
    PixelImage ReadPixels() override;

    // --- drawing over the frame, for overlays (screen pixels, origin bottom left) ---
    // Runs at the end of every Render, in the order added.
    void AddOverlay(std::function<void(GlesRenderer&)> painter);
    void FillRect(const Rect& rect, glm::vec4 color, float cornerRadiusPx = 0);
    void DrawText(std::string_view text, const Rect& rect, float sizePx, glm::vec4 color,
                  TextAlignment alignment = TextAlignment::MiddleCenter);

    // How much of its opacity a button keeps while it can't be pressed (and all that is on it).
    static constexpr float UnusableButtonAlpha = 0.45f;

    // The draw calls the last Render made (for the benchmarks).
    int DrawCallsLastFrame() const { return _drawCalls; }

private:
    struct Gpu;
    struct UiVertex;
    enum class Shape : int { Rect = 0, Rounded = 1, Circle = 2, Arrow = 3, Glyph = 4, Coin = 5 };

    bool InitInterface(std::string& error);
    // Gathers what the frame shows (the scene's view, the canvases' and overlays' quads) and
    // lists it in _picture; Draw draws what was gathered and keeps the list as the drawn one.
    void Collect();
    // Drops what an opaque full-screen quad hides (the scene and the quads under it).
    void HideCovered();
    void Draw();
    // Reads the font unless Prepare has (without it the texts are not drawn, and the log says
    // why) and uploads its atlas; false, with the reason in error, when the config requires a
    // font that can't be used.
    bool InitFont(const RenderConfig& config, std::string& error);
    void DrawBackdrop();
    void DrawCanvases();
    // A quad of the given local rectangle mapped to the screen by toScreen (units to pixels).
    void PushQuad(const glm::mat3& toScreen, const Rect& local, glm::vec4 color, Shape shape,
                  float radiusUnits, Vector2 uvMin = {0, 0}, Vector2 uvMax = {0, 0});
    void PushText(const glm::mat3& toScreen, std::string_view text, const Rect& local, float size,
                  glm::vec4 color, TextAlignment alignment);
    // Draws the quads and empties the list. depth > 0: opaque, at that depth (in clip space),
    // tested and not written, for the backdrop; else blended over everything.
    void FlushUi(std::vector<UiVertex>& quads, float depth = 0);
    static constexpr float BackdropDepth = 0.99999f;

    std::unique_ptr<Gpu> _gpu;
    std::unique_ptr<GlesScene> _scene;
    FontAtlas _font;
    std::vector<UiVertex> _ui, _backdrop;
    bool _sceneShown = false;
    // What the frame gathered shows, and what the last one drawn showed (_pictureKnown).
    std::vector<uint32_t> _picture, _drawnPicture;
    bool _pictureKnown = false;
    std::vector<std::function<void(GlesRenderer&)>> _overlays;
    int _width = 1, _height = 1;
    int _drawCalls = 0;
    bool _ready = false;
    // What Prepare is doing or did: the font it reads, whether that worked and why not.
    std::jthread _preparing;
    CheckedFile _preparedFont;
    std::string _preparedFontError;
    bool _preparedFontLoaded = false;
};
