// The GL ES renderer on SDL's offscreen driver: what lands where on the frame.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>

#include "Platform/App/Engine.h"
#include "Platform/App/GlWindow.h"
#include "Platform/App/Screenshot.h"
#include "Platform/App/ServiceOverlay.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"
#include "Platform/Input/Camera.h"
#include "Platform/Input/Collider.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/GlesRenderer.h"
#include "Platform/Render/MeshBuilder.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/NullRenderBackend.h"
#include "Platform/Render/ParticleSystem.h"
#include "Platform/Render/SurfaceShader.h"
#include "Platform/Services/Services.h"
#include "Platform/Services/SimulatedAdNetwork.h"
#include "Platform/Services/SimulatedConsent.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasPainter.h"
#include "Platform/UI/RectTransform.h"
#include "Scenes/BoardMeshes.h"
#include "Scenes/GameAssets.h"
#include "Scenes/GameScenes.h"
#include "Scenes/UIBuilder.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/NutSymbols.h"
#include "Scripts/Managers/PlayerPrefsManager.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/PowerUps/HintPowerUp.h"
#include "Scripts/PowerUps/RestartLevelPowerUp.h"
#include "Scripts/PowerUps/RollbackPowerUp.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "Scripts/Shop/ThemeTable.h"
#include "Scripts/UI/LevelCompletedScreen.h"
#include "Scripts/UI/LevelFailScreenController.h"
#include "Scripts/UI/LevelNumberController.h"
#include "Scripts/UI/PauseController.h"
#include "Scripts/UI/SettingsController.h"
#include "Scripts/UI/Timer/TimerPopUp.h"
#include "Scripts/UI/TutorialHandController.h"
#include "tests/Support/ColourVision.h"

namespace {
constexpr int W = 540, H = 960;

Vector3 Rgb(const PixelImage& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return Vector3(p[0], p[1], p[2]) / 255.0f;
}
bool Differs(const PixelImage& a, const PixelImage& b, int x, int y) {
    const uint8_t *p = a.At(x, y), *q = b.At(x, y);
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(p[i]) - int(q[i])) > 8) return true;
    return false;
}
// The pixels of a screen rectangle, clipped to the frame.
template <class F>
void ForEachPixel(const Rect& r, F f) {
    for (int y = std::max(0, int(r.min.y)); y < std::min(H, int(std::ceil(r.Max().y))); ++y)
        for (int x = std::max(0, int(r.min.x)); x < std::min(W, int(std::ceil(r.Max().x))); ++x)
            f(x, y);
}
GameObject* MakeCamera(Vector3 position, Vector3 euler, float fov) {
    auto* obj = GameObject::Create("Camera");
    obj->transform.SetPosition(position);
    obj->transform.SetEulerAngles(euler);
    obj->AddComponent<Camera>()->fieldOfView = fov;
    return obj;
}
// The engine's plain shapes, and the game's board meshes.
const Mesh& Cube() {
    static const Mesh mesh({.name = "Cube", .data = MeshShapes::Cube()});
    return mesh;
}
const Mesh& Quad() {
    static const Mesh mesh({.name = "Quad", .data = MeshShapes::Quad(), .sheet = true});
    return mesh;
}
const BoardMeshes& Board() {
    static const BoardMeshes meshes;
    return meshes;
}
GameObject* MakeMesh(const Mesh& mesh, const Material* material, Vector3 position,
                     float scale = 1) {
    auto* obj = GameObject::Create("Mesh");
    obj->transform.SetPosition(position);
    obj->transform.SetLocalScale(Vector3(scale));
    auto* r = obj->AddComponent<MeshRenderer>();
    r->mesh = &mesh;
    r->material = material;
    return obj;
}
}  // namespace

class RenderTest : public ::testing::Test {
protected:
    static inline GlWindow* s_window = nullptr;
    static inline GlesRenderer* s_renderer = nullptr;
    static inline std::string s_error;
    // Painted over the canvases while a test sets it.
    static inline RenderBackend::Painter s_paint;

    static void SetUpTestSuite() {
        GlWindow::UseOffscreenDriver();
        s_window =
            GlWindow::Open(
                {.width = W, .height = H, .visible = false, .resizable = false, .samples = 0},
                s_error)
                .release();
        if (!s_window) return;
        int w = 0, h = 0;
        s_window->DrawableSize(w, h);
        auto renderer = std::make_unique<GlesRenderer>();
        if (w != W || h != H)
            s_error = "the offscreen frame is " + std::to_string(w) + " x " + std::to_string(h);
        else if (renderer->Init({.font = GameAssets::Font(GameAssets::DefaultAssetsDir())},
                                s_error)) {
            renderer->AddPainter(&CanvasPainter::Paint);
            renderer->AddPainter([](UIDrawList& list) {
                if (s_paint) s_paint(list);
            });
            s_renderer = renderer.release();
        }
    }
    // The context stays to the end of the program: Mesa leaves a few allocations behind when
    // a context is torn down, which the leak checker would blame on the tests.
    static void TearDownTestSuite() {}
    void SetUp() override {
        if (!s_renderer)
            GTEST_SKIP() << "no GL ES 3.0 context on SDL's offscreen driver here: " << s_error;
        Screen::Set(W, H, 220);
    }
    void TearDown() override { s_paint = nullptr; }
    PixelImage Draw() {
        s_renderer->NewFrame(W, H);
        s_renderer->Render();
        return s_renderer->ReadPixels();
    }

    Engine engine;
};

TEST_F(RenderTest, WorldPointsLandOnThePixelsTheCameraProjectsThemTo) {
    struct Pose {
        Vector3 position, euler;
        float fov;
    };
    const Material marker{.name = "Marker", .color = {1, 0.2f, 0.9f, 1}};
    const Vector3 points[] = {
        {0, 0, 0}, {-2, 0.5f, 1.5f}, {2.2f, 1, -1}, {1.5f, 0, 2.5f}, {-1.2f, 2, -2}};
    // The level's own view, and a turned, rolled, wider one.
    for (const Pose& pose :
         {Pose{{0, 9, -7.6f}, {50, 0, 0}, 52}, Pose{{1, 5, -7}, {30, -8, 8}, 75}}) {
        SCOPED_TRACE(pose.fov);
        GameObject* camera = MakeCamera(pose.position, pose.euler, pose.fov);
        const PixelImage empty = Draw();
        std::vector<GameObject*> markers;
        for (Vector3 p : points) markers.push_back(MakeMesh(Cube(), &marker, p, 0.05f));
        const PixelImage drawn = Draw();
        for (Vector3 p : points) {
            const Vector3 s = camera->GetComponent<Camera>()->WorldToScreenPoint(p);
            ASSERT_TRUE(s.z > 0 && s.x > 12 && s.x < W - 12 && s.y > 12 && s.y < H - 12)
                << s.x << ", " << s.y;
            double sx = 0, sy = 0;
            int n = 0;
            ForEachPixel({{s.x - 12, s.y - 12}, {24, 24}}, [&](int x, int y) {
                if (!Differs(drawn, empty, x, y)) return;
                sx += x + 0.5, sy += y + 0.5;
                ++n;
            });
            ASSERT_GT(n, 3) << "nothing drawn near " << s.x << ", " << s.y;
            EXPECT_NEAR(sx / n, s.x, 0.75);
            EXPECT_NEAR(sy / n, s.y, 0.75);
        }
        for (GameObject* m : markers) World::DestroyImmediate(m);
        World::DestroyImmediate(camera);
    }
}

// On every nut set of the shop and every board, lit and drawn: each nut's side reads as its own
// colour of the set, and its symbol stands out from it for every eye (tests/Support/
// ColourVision.h).
TEST_F(RenderTest, EveryNutOfTheLevelShowsItsColourOnItsScrewInEveryLook) {
    std::string error;
    auto assets = GameAssets::Load(THREADLOCK_SOURCE_DIR "/Assets", "", error);
    ASSERT_TRUE(assets) << error;
    PlayerPrefs::SetInt("Level", 9);  // the level that brings in the sixth colour
    PlayerPrefs::SetInt("NutSetsOwned", 0xff);
    PlayerPrefs::SetInt("BoardsOwned", 0xff);
    auto content = RegisterGameScenes(engine, std::move(assets));
    engine.Boot(0);
    for (int set = 0; set < ThemeTable::CountOf(ThemeKind::NutSet); ++set) {
        for (int board = 0; board < ThemeTable::CountOf(ThemeKind::Board); ++board) {
            SCOPED_TRACE(std::string(ThemeTable::At(ThemeKind::NutSet, set).key) + " on " +
                         std::string(ThemeTable::At(ThemeKind::Board, board).key));
            PlayerPrefs::SetInt("NutSet", set);
            PlayerPrefs::SetInt("Board", board);
            if (set + board > 0) World::LoadScene(1);  // the next board wears them
            engine.RunUntil(Time::runTime() + 5.0);

            std::vector<SingleNut*> nuts;
            for (GameObject* obj : World::AllObjects())
                if (auto* nut = obj->GetComponent<SingleNut>()) nuts.push_back(nut);
            ASSERT_GE(nuts.size(), 12u);
            const auto& materials = content->assets->NutSet(set).nutMaterials;
            ASSERT_EQ(materials.size(), 6u);
            const PixelImage image = Draw();
            Camera* camera = Camera::main();
            ASSERT_NE(camera, nullptr);

            std::set<int> colours;
            for (SingleNut* nut : nuts) {
                EXPECT_EQ(nut->nutMaterialSo, &content->assets->NutSet(set));
                // A point of the nut's side that faces the camera, clear of the symbol in its
                // middle, and the middle, which every symbol covers.
                const float apothem = BoardMeshes::NutRadius * std::cos(3.14159265f / 6);
                const Vector3 side = camera->WorldToScreenPoint(
                    nut->transform().TransformPoint({-0.12f, 0, -0.98f * apothem}));
                const Vector3 middle = camera->WorldToScreenPoint(
                    nut->transform().TransformPoint({0, 0, -0.98f * apothem}));
                ASSERT_TRUE(side.x >= 0 && side.x < W && side.y >= 0 && side.y < H);
                const Vector3 seen = Rgb(image, int(side.x), int(side.y));
                // Lit, the colour is the material's scaled by the light: the best fit among the
                // six must be the nut's own.
                int best = -1;
                float bestError = 1e9f;
                for (size_t i = 0; i < materials.size(); ++i) {
                    const Vector3 c(materials[i].color);
                    const float k = glm::dot(seen, c) / glm::dot(c, c);
                    const float e = glm::length(seen - k * c) / std::max(glm::length(seen), 1e-3f);
                    if (e < bestError) bestError = e, best = int(i);
                }
                EXPECT_EQ(best, nut->Level()) << "nut at " << side.x << ", " << side.y << " looks ("
                                              << seen.r << ", " << seen.g << ", " << seen.b << ")";
                const Vector3 ink = Rgb(image, int(middle.x), int(middle.y));
                // Lit and shaded, a symbol is fainter than on paper: a colour difference of 10
                // (CIE 1976) to every eye still shows it, and today's look keeps above 12.
                for (Vision v : AllVisions)
                    EXPECT_GE(DeltaE(Seen(v, seen), Seen(v, ink)), 10.0)
                        << materials[size_t(nut->Level())].name << "'s symbol at " << middle.x
                        << ", " << middle.y << ", " << Name(v);
                colours.insert(nut->Level());
            }
            EXPECT_EQ(colours.size(), 6u);
        }
    }
}

// The light comes from above, +x and -z: a floating cube's shadow lies on the plate towards
// -x and +z, follows the cube when it moves, and the backdrop shows where the plate is not.
TEST_F(RenderTest, ACasterShadowsThePlateWhereTheLightPutsItAndTheBackdropFillsTheRest) {
    const Material grey{.name = "Grey", .color = {0.7f, 0.7f, 0.7f, 1}};
    GameObject* camera = MakeCamera({0, 10, 0}, {90, 0, 0}, 60);
    GameObject* plate = MakeMesh(Board().plate, &grey, {0, 0, 0});
    plate->transform.SetLocalScale({6, 0.2f, 6});
    const Camera& cam = *camera->GetComponent<Camera>();
    // The plate's top is at 0.1; the light's direction is (0.35, 1, -0.45).
    auto shadowOf = [](Vector3 c) { return c - Vector3(0.35f, 1, -0.45f) * (c.y - 0.1f); };
    auto brightness = [&](const PixelImage& image, Vector3 world) {
        const Vector3 s = cam.WorldToScreenPoint(world);
        float sum = 0;
        int n = 0;
        ForEachPixel({{s.x - 3, s.y - 3}, {6, 6}},
                     [&](int x, int y) { sum += glm::length(Rgb(image, x, y)), ++n; });
        return n ? sum / n : -1.0f;
    };
    const Vector3 first = shadowOf({0, 2, 0}), moved = shadowOf({1.5f, 2, 0});
    const Vector3 mirror(-first.x, 0.1f, -first.z);  // as far from the caster, on the lit side
    // A solid, and a sheet turned to face the light (it has no far side to cast with).
    for (auto [mesh, euler] :
         {std::pair{&Cube(), Vector3(0)}, std::pair{&Quad(), Vector3(90, 0, 0)}}) {
        SCOPED_TRACE(mesh->desc.name);
        GameObject* caster = MakeMesh(*mesh, &grey, {0, 2, 0}, 0.6f);
        caster->transform.SetEulerAngles(euler);
        PixelImage image = Draw();
        EXPECT_LT(brightness(image, first), 0.8f * brightness(image, mirror));
        EXPECT_GT(brightness(image, moved), 0.9f * brightness(image, mirror));
        // Off the plate, the backdrop's gradient: lighter at the top of the frame than at the
        // bottom.
        EXPECT_GT(Rgb(image, W / 2, H - 2).z, Rgb(image, W / 2, 1).z + 0.1f);

        caster->transform.SetPosition({1.5f, 2, 0});
        image = Draw();
        EXPECT_LT(brightness(image, moved), 0.8f * brightness(image, mirror));
        EXPECT_GT(brightness(image, first), 0.9f * brightness(image, mirror));
        World::DestroyImmediate(caster);
    }
    for (GameObject* obj : {plate, camera}) World::DestroyImmediate(obj);
}

TEST_F(RenderTest, SixPatternsMarkTheNutInSixDifferentWays) {
    Camera* camera = MakeCamera({0, 0, -2.0f}, {0, 0, 0}, 40)->GetComponent<Camera>();
    Material material{.name = "Blue", .color = {0.16f, 0.42f, 0.95f, 1}};
    MakeMesh(Board().nut, &material, {0, 0, 0});
    // The side facing the camera, and a point on it clear of any symbol.
    const float apothem = BoardMeshes::NutRadius * std::cos(3.14159265f / 6);
    const Vector3 lo = camera->WorldToScreenPoint({-0.19f, -0.1f, -apothem});
    const Vector3 hi = camera->WorldToScreenPoint({0.19f, 0.1f, -apothem});
    const Rect face{{lo.x, lo.y}, {hi.x - lo.x, hi.y - lo.y}};
    const Vector3 clear = camera->WorldToScreenPoint({-0.17f, 0, -apothem});
    std::vector<std::vector<bool>> marks;
    for (int pattern = 0; pattern <= 6; ++pattern) {
        material.shader = NutSymbols::ShaderFor(pattern);
        const PixelImage image = Draw();
        const Vector3 body = Rgb(image, int(clear.x), int(clear.y));
        std::vector<bool> mark;
        ForEachPixel(face, [&](int x, int y) {
            mark.push_back(glm::length(Rgb(image, x, y) - body) > 0.25f);
        });
        marks.push_back(mark);
    }
    auto count = [](const std::vector<bool>& m) { return std::count(m.begin(), m.end(), true); };
    EXPECT_EQ(count(marks[0]), 0) << "no pattern, no symbol";
    for (int a = 1; a <= 6; ++a) {
        EXPECT_GT(count(marks[size_t(a)]), 200) << "pattern " << a;
        for (int b = 1; b < a; ++b) {
            int different = 0;
            for (size_t i = 0; i < marks[0].size(); ++i)
                different += marks[size_t(a)][i] != marks[size_t(b)][i];
            EXPECT_GT(different, 100) << "patterns " << a << " and " << b;
        }
    }
}

// The draw list follows the objects: a mesh switched off in any way leaves the picture, and
// switched back on it is drawn exactly as before; destroyed, it is gone.
TEST_F(RenderTest, AMeshSwitchedOffLeavesThePictureAndComesBackSwitchedOn) {
    const Material red{.name = "Red", .color = {0.9f, 0.2f, 0.2f, 1}};
    MakeCamera({0, 9, -7.6f}, {50, 0, 0}, 52);
    GameObject* holder = GameObject::Create("Holder");
    GameObject* inactive = GameObject::Create("Inactive");
    inactive->SetActive(false);
    const PixelImage empty = Draw();
    GameObject* cube = MakeMesh(Cube(), &red, {0, 0.5f, 0});
    cube->transform.SetParent(&holder->transform, true);
    auto* renderer = cube->GetComponent<MeshRenderer>();
    const PixelImage shown = Draw();
    ASSERT_NE(shown.rgba, empty.rgba);
    const std::pair<const char*, std::function<void(bool)>> switches[] = {
        {"the renderer", [&](bool on) { renderer->SetEnabled(on); }},
        {"its object", [&](bool on) { cube->SetActive(on); }},
        {"its parent", [&](bool on) { holder->SetActive(on); }},
        {"moved under an inactive object",
         [&](bool on) {
             cube->transform.SetParent(on ? &holder->transform : &inactive->transform, true);
         }},
    };
    for (const auto& [name, on] : switches) {
        SCOPED_TRACE(name);
        on(false);
        EXPECT_EQ(Draw().rgba, empty.rgba);
        on(true);
        EXPECT_EQ(Draw().rgba, shown.rgba);
    }
    World::DestroyImmediate(cube);
    EXPECT_EQ(Draw().rgba, empty.rgba);
}

// Meshes and surface shaders the game gets wrong are named in the log once and drawn as
// nothing, or plain; the frame goes on.
TEST_F(RenderTest, ABrokenMeshOrSurfaceShaderIsLoggedOnceAndLeftOut) {
    MakeCamera({0, 9, -7.6f}, {50, 0, 0}, 52);
    const Material grey{.name = "Grey", .color = {0.7f, 0.7f, 0.7f, 1}};
    MeshData triangle;
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)})
        triangle.vertices.push_back({p, {0, 0, -1}});
    const PixelImage empty = Draw();
    auto with = [&](std::vector<uint32_t> indices) {
        MeshData d = triangle;
        d.indices = std::move(indices);
        return d;
    };
    struct Case {
        MeshDesc desc;
        std::string expected;
    };
    Case cases[] = {
        {{.name = "Torn", .data = with({0, 1})},
         "Torn: data: 2 indices is not a whole number of triangles"},
        {{.name = "Stray", .data = with({0, 1, 7})},
         "Stray: data: index 2 is 7, past the last of 3 vertices"},
        {{.name = "Sized", .buildForSize = [&](Vector3) { return with({0}); }},
         "Sized: buildForSize: 1 indices is not a whole number of triangles"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.desc.name);
        const Mesh mesh(c.desc);
        LogRecorder log;
        GameObject* obj = MakeMesh(mesh, &grey, {0, 0.5f, 0});
        EXPECT_EQ(Draw().rgba, empty.rgba);
        EXPECT_EQ(Draw().rgba, empty.rgba);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, c.expected + ": not drawn");
        World::DestroyImmediate(obj);
    }

    const SurfaceShader broken("Broken", "vec3 Surface(vec3 albedo) { return albedo * missing; }");
    const Material shaded{.name = "Shaded", .color = grey.color, .shader = &broken};
    GameObject* obj = MakeMesh(Cube(), &grey, {0, 0.5f, 0});
    const PixelImage plain = Draw();
    LogRecorder log;
    obj->GetComponent<MeshRenderer>()->material = &shaded;
    EXPECT_EQ(Draw().rgba, plain.rgba);
    EXPECT_EQ(Draw().rgba, plain.rgba);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("surface shader Broken: source: does not compile"),
              std::string::npos)
        << log.Lines()[0].text;
    World::DestroyImmediate(obj);
}

// The backend keeps a mesh's upload for as long as the mesh lives: one made after another was
// freed (at the same address, as likely as not) is drawn as itself.
TEST_F(RenderTest, AMeshMadeAfterAnotherWasFreedDrawsItsOwnShape) {
    MakeCamera({0, 9, -7.6f}, {50, 0, 0}, 52);
    const Material grey{.name = "Grey", .color = {0.7f, 0.7f, 0.7f, 1}};
    GameObject* obj = MakeMesh(Quad(), &grey, {0, 0.5f, 0}, 1.5f);
    auto* renderer = obj->GetComponent<MeshRenderer>();
    const PixelImage quad = Draw();
    auto mesh = std::make_unique<Mesh>(MeshDesc{.name = "Cube", .data = MeshShapes::Cube()});
    renderer->mesh = mesh.get();
    ASSERT_NE(Draw().rgba, quad.rgba);
    mesh.reset();
    mesh =
        std::make_unique<Mesh>(MeshDesc{.name = "Quad", .data = MeshShapes::Quad(), .sheet = true});
    renderer->mesh = mesh.get();
    EXPECT_EQ(Draw().rgba, quad.rgba);
    World::DestroyImmediate(obj);
}

// The backend draws each quad of the list as its shape, and nothing of it outside its clip:
// a rounded rectangle leaves its corners, a circle and a raised circle theirs (the raised one
// with a darker rim than its face), an arrow points down, a plain rectangle fills its own.
TEST_F(RenderTest, EachQuadIsDrawnAsItsShapeWithinItsClip) {
    const glm::vec4 white{1, 1, 1, 1};
    const Rect rounded{{40, 700}, {200, 200}}, circle{{300, 700}, {200, 200}},
        arrow{{40, 400}, {200, 200}}, coin{{300, 400}, {200, 200}}, plain{{40, 100}, {200, 200}},
        clipped{{300, 100}, {200, 200}};
    s_paint = [&](UIDrawList& list) {
        list.AddRect(rounded, white, 40);
        const glm::mat3 none(1.0f);
        list.AddQuad(none, circle, white, QuadShape::Circle);
        list.AddQuad(none, arrow, white, QuadShape::Arrow);
        list.AddQuad(none, coin, white, QuadShape::RaisedCircle);
        list.AddRect(plain, white);
        list.SetClip({{300, 100}, {100, 100}});  // its lower left quarter
        list.AddRect(clipped, white);
        list.ClearClip();
    };
    const PixelImage image = Draw();
    auto lit = [&](const Rect& r, Vector2 at) {
        const Vector3 c =
            Rgb(image, int(r.min.x + at.x * r.size.x), int(r.min.y + at.y * r.size.y));
        return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
    };
    const Vector2 corner{0.02f, 0.02f}, middle{0.5f, 0.5f};
    EXPECT_TRUE(lit(rounded, middle));
    EXPECT_TRUE(lit(rounded, {0.5f, 0.02f}));
    EXPECT_FALSE(lit(rounded, corner));
    EXPECT_TRUE(lit(circle, middle));
    EXPECT_FALSE(lit(circle, corner));
    EXPECT_FALSE(lit(circle, {0.98f, 0.98f}));
    EXPECT_TRUE(lit(arrow, {0.02f, 0.98f})) << "the arrow's base is its top edge";
    EXPECT_TRUE(lit(arrow, {0.98f, 0.98f}));
    EXPECT_TRUE(lit(arrow, {0.5f, 0.05f})) << "its tip at the bottom";
    EXPECT_FALSE(lit(arrow, corner));
    EXPECT_FALSE(lit(coin, corner));
    const Vector3 face = Rgb(image, int(coin.Center().x), int(coin.Center().y));
    const Vector3 rim = Rgb(image, int(coin.Center().x), int(coin.Max().y - 8));
    EXPECT_LT(rim.r, 0.8f * face.r);
    EXPECT_GT(rim.r, 0.5f);
    EXPECT_TRUE(lit(plain, corner));
    EXPECT_TRUE(lit(clipped, {0.25f, 0.25f}));
    EXPECT_TRUE(lit(clipped, {0.49f, 0.49f}));
    EXPECT_FALSE(lit(clipped, {0.51f, 0.25f}));
    EXPECT_FALSE(lit(clipped, {0.25f, 0.51f}));
    EXPECT_FALSE(lit(clipped, {0.75f, 0.75f}));
}

// A context lost and given back empty (a phone's browser takes the GPU back): the renderer
// makes its programs, buffers, shadow map, font atlas and the game's uploads again, and the
// same scene draws the same picture, texts, lit meshes and shadows included, and frames after
// it go on changing as the scene does.
TEST_F(RenderTest, AContextMadeAgainDrawsTheSamePicture) {
    MakeCamera({0, 9, -7.6f}, {50, 0, 0}, 52);
    const Material red{.name = "Red", .color = {0.9f, 0.2f, 0.2f, 1}};
    const Material plate{.name = "Plate", .color = {0.3f, 0.35f, 0.45f, 1}};
    GameObject* cube = MakeMesh(Cube(), &red, {0, 0.5f, 0});
    MakeMesh(Board().nut, &red, {1.5f, 0.3f, 0});
    GameObject* floor = MakeMesh(Quad(), &plate, {0, 0, 0}, 8);
    floor->transform.SetEulerAngles({90, 0, 0});
    Transform* root = &GameObject::Create("Canvas")->transform;
    root->gameObject()->AddComponent<Canvas>();
    ui::AddText(ui::Box("Label", root, ui::Top, {0, -60}, {600, 110}), "Level 12", 64);
    engine.RunFrames(1);
    const PixelImage before = Draw();

    std::string error;
    ASSERT_TRUE(s_renderer->RestoreContext(error)) << error;
    const PixelImage after = Draw();
    int differing = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) differing += Differs(before, after, x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "pixels that differ from the picture before the context went";

    cube->transform.SetPosition({-1.5f, 0.5f, 0});
    const PixelImage moved = Draw();
    EXPECT_TRUE(Differs(moved, after, W / 2, H / 2) || Differs(moved, after, W / 3, H / 2))
        << "the scene after the restore is drawn as it is now";
}

// The font read ahead on a helper thread (as the offscreen driver does while the context is
// made) draws the same texts as the font read by Init; a font Init is given instead wins,
// even one that can't be read.
TEST_F(RenderTest, AFontPreparedAheadDrawsTheSameTexts) {
    const CheckedFile font = GameAssets::Font(GameAssets::DefaultAssetsDir());
    const CheckedFile missing{"/no/such/font.atlas", font.bytes, font.crc32};
    auto draw = [&](const CheckedFile& prepared, const CheckedFile& given) {
        GlesRenderer renderer;
        if (!prepared.path.empty()) renderer.Prepare({.font = prepared});
        std::string error;
        EXPECT_TRUE(renderer.Init({.font = given}, error)) << error;
        renderer.AddPainter([](UIDrawList& list) {
            list.AddText("Tap to start", {{20, 400}, {500, 120}}, 64, {1, 1, 1, 1});
        });
        renderer.NewFrame(W, H);
        renderer.Render();
        PixelImage image = renderer.ReadPixels();
        renderer.Shutdown();
        return image;
    };
    const PixelImage plain = draw({}, font), prepared = draw(font, font),
                     other = draw(missing, font);
    auto white = [](const PixelImage& image) {
        int n = 0;
        ForEachPixel({{20, 400}, {500, 120}},
                     [&](int x, int y) { n += Rgb(image, x, y).r > 0.8f; });
        return n;
    };
    EXPECT_GT(white(plain), 500);
    EXPECT_EQ(prepared.rgba, plain.rgba);
    EXPECT_EQ(other.rgba, plain.rgba);
    EXPECT_EQ(white(draw(font, missing)), 0) << "the font read ahead is not the one asked for";
}

TEST_F(RenderTest, AnEffectDrawsItsParticlesUntilItEnds) {
    MakeCamera({0, 9, -7.6f}, {50, 0, 0}, 52);
    auto* effect = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    effect->burstCount = 40;
    effect->startSize = 0.2f;
    effect->durationSeconds = 1.0f;
    const PixelImage empty = Draw();
    engine.RunFrames(1);
    effect->Play();
    engine.RunFrames(12);
    const PixelImage playing = Draw();
    int changed = 0;
    ForEachPixel({{0, 0}, {W, H}}, [&](int x, int y) { changed += Differs(playing, empty, x, y); });
    EXPECT_GT(changed, 200);
    // Switched off, the effect leaves the draw list; back on, it shows where it is in its play.
    effect->gameObject()->SetActive(false);
    EXPECT_EQ(Draw().rgba, empty.rgba);
    effect->gameObject()->SetActive(true);
    EXPECT_EQ(Draw().rgba, playing.rgba);
    engine.RunFrames(60);
    const PixelImage after = Draw();
    changed = 0;
    ForEachPixel({{0, 0}, {W, H}}, [&](int x, int y) { changed += Differs(after, empty, x, y); });
    EXPECT_EQ(changed, 0);
}

TEST_F(RenderTest, ScreenshotWritesTheFrameAsAPng) {
    MakeCamera({0, 9, -7.6f}, {50, 0, 0}, 52);
    const auto path = std::filesystem::temp_directory_path() / "threadlock-render-test.png";
    std::string error;
    ASSERT_TRUE(Screenshot::Capture(*s_renderer, path.string(), error)) << error;
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    auto be32 = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(be32(16), W);
    EXPECT_EQ(be32(20), H);
    std::filesystem::remove(path);

    // Nothing to write with the null renderer, or to a folder that isn't there.
    NullRenderBackend null;
    EXPECT_FALSE(Screenshot::Capture(null, "shot.png", error));
    EXPECT_NE(error.find("shot.png"), std::string::npos);
    EXPECT_FALSE(Screenshot::Capture(*s_renderer, "/no/such/folder/shot.png", error));
    EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos);
}

namespace {
// The game booted on one small level, played to the board: screw 1 finishes with screw 0's
// top nut, and screw 0, full, refuses screw 1's.
std::unique_ptr<GameContent> BootSmallBoard(Engine& engine, bool tapToStart = true) {
    std::string error;
    auto assets = GameAssets::Load(THREADLOCK_SOURCE_DIR "/Assets", "", error);
    EXPECT_TRUE(assets) << error;
    if (!assets) return nullptr;
    LevelDataSo level;
    level.name = "Small";
    level.levelDuration = 120;
    const std::vector<std::vector<int32_t>> stacks = {{1, 1, 1, 0}, {0, 0, 0}, {1}};
    for (size_t i = 0; i < stacks.size(); ++i) {
        SingleScrewData d;
        d.id = static_cast<int>(i);
        d.nutLevelList = stacks[i];
        d.screwPosition = {-1.2f + 1.2f * static_cast<float>(i), 0, 0};
        level.screwControllerData.allScrewDataList.push_back(d);
    }
    level.screwControllerData.emptyScrewCount = 1;  // two screws to finish
    assets->pack.levelDatas = {level};
    assets->pack.secondaryLevelDatas = {level};
    auto content = RegisterGameScenes(engine, std::move(assets));
    engine.Boot(0);
    engine.RunFrames(3);
    // The first level's hand would point over the screws these pictures look at.
    for (GameObject* o : World::AllObjects())
        if (o->GetComponent<TutorialHandController>()) o->SetActive(false);
    if (!tapToStart) {
        engine.RunFrames(30);
        return content;
    }
    Input::InjectPress(Canvas::ReferenceToScreenPoint({540, 900}));
    engine.RunFrames(180);
    return content;
}
SingleScrew* ScrewById(int id) {
    for (SingleScrew* s : ScrewController::Instance->allScrewList)
        if (s->Id() == id) return s;
    return nullptr;
}
void PressScrew(Engine& engine, int id) {
    const Vector3 p =
        Camera::main()->WorldToScreenPoint(ScrewById(id)->GetComponent<Collider>()->WorldCenter());
    Input::InjectPress({p.x, p.y});
    engine.RunFrames(1);
}
// How many of these heights of a screw's axis show colour `test` accepts.
template <class Test>
int SeenOnAxis(int id, const PixelImage& image, std::initializer_list<float> heights, Test test) {
    int n = 0;
    for (float y : heights) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(
            ScrewById(id)->transform().TransformPoint({0, y, 0}));
        n += test(Rgb(image, int(s.x), int(s.y)));
    }
    return n;
}
}  // namespace

// A finished screw wears its cap and a rod of the finished colour for the rest of the level,
// long after its burst of particles; an unfinished one shows neither.
TEST_F(RenderTest, AFinishedScrewShowsItsCapAndKeepsIt) {
    auto content = BootSmallBoard(engine);
    ASSERT_TRUE(content);
    // Where the cap sits, and just under it on the rod: lit gold (red and green bright, blue
    // low) where the bare rod is lit steel, blue as bright as the rest.
    auto goldAt = [](int id, const PixelImage& image) {
        return SeenOnAxis(id, image, {BoardMeshes::RodHeight, BoardMeshes::RodHeight - 0.15f},
                          [](Vector3 c) { return c.r > 0.7f && c.g > 0.45f && c.b < 0.5f * c.r; });
    };
    EXPECT_EQ(goldAt(1, Draw()), 0);
    PressScrew(engine, 0);
    PressScrew(engine, 1);
    engine.RunFrames(90);
    ASSERT_TRUE(ScrewById(1)->IsCompleted());
    EXPECT_EQ(goldAt(1, Draw()), 2);
    EXPECT_EQ(goldAt(0, Draw()), 0);
    engine.RunFrames(300);
    EXPECT_EQ(goldAt(1, Draw()), 2);
}

// A screw that refuses the lifted nut blinks red, rod and disc, for half a second; then the
// board looks just as it did before the press.
TEST_F(RenderTest, AScrewThatRefusesTheNutBlinksRedThenLooksAsBefore) {
    auto content = BootSmallBoard(engine);
    ASSERT_TRUE(content);
    auto red = [](Vector3 c) { return c.r > 0.6f && c.g < 0.35f && c.b < 0.35f; };
    // The rod's tip, above the stack, and the disc's rim just in front of the base.
    auto redAt = [&](const PixelImage& image) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(
            ScrewById(0)->transform().TransformPoint({0, 0.02f, -0.5f}));
        return SeenOnAxis(0, image, {BoardMeshes::RodHeight - 0.1f}, red) +
               red(Rgb(image, int(s.x), int(s.y)));
    };
    const PixelImage before = Draw();
    EXPECT_EQ(redAt(before), 0);
    PressScrew(engine, 1);
    PressScrew(engine, 0);
    EXPECT_EQ(ScrewById(0)->Nuts().size(), 4u);
    EXPECT_EQ(redAt(Draw()), 2);
    engine.RunFrames(8);  // the blink's dark beat
    EXPECT_EQ(redAt(Draw()), 0);
    engine.RunFrames(90);
    EXPECT_FALSE(ScrewById(0)->IsShowingRefused());
    // The board around both screws (the clock above it has ticked on meanwhile).
    const Vector3 a = Camera::main()->WorldToScreenPoint(
        ScrewById(0)->transform().TransformPoint({-0.7f, 0, -0.7f}));
    const Vector3 b = Camera::main()->WorldToScreenPoint(
        ScrewById(1)->transform().TransformPoint({0.7f, 2.4f, 0.7f}));
    const PixelImage after = Draw();
    int changed = 0;
    ForEachPixel(Rect{{std::min(a.x, b.x), std::min(a.y, b.y)},
                      {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}},
                 [&](int x, int y) { changed += Differs(after, before, x, y); });
    EXPECT_EQ(changed, 0);
}

// The screw a hint points to is plain to see whatever it holds: a ring round its foot shows
// in front of a full stack and its rod is lit above the nuts; unmarked, it looks as before.
TEST_F(RenderTest, TheScrewAHintPointsToShowsRoundAndAboveAFullStack) {
    auto content = BootSmallBoard(engine);
    ASSERT_TRUE(content);
    SingleScrew* full = ScrewById(0);
    ASSERT_EQ(full->Nuts().size(), 4u);
    auto hint = [](Vector3 c) { return c.g > 0.55f && c.b > 0.55f && c.r < 0.6f * c.g; };
    auto hintAt = [&](const PixelImage& image) {
        const Vector3 rim = Camera::main()->WorldToScreenPoint(
            full->transform().TransformPoint({0, 0.01f, -BoardMeshes::RingRadius}));
        return SeenOnAxis(0, image, {BoardMeshes::RodHeight - 0.2f}, hint) +
               hint(Rgb(image, int(rim.x), int(rim.y)));
    };
    const PixelImage before = Draw();
    EXPECT_EQ(hintAt(before), 0);
    full->SetMarked(true);
    EXPECT_EQ(hintAt(Draw()), 2);
    full->SetMarked(false);
    const PixelImage after = Draw();
    EXPECT_EQ(hintAt(after), 0);
    // The board, from the first screw to the last (the clock above it ticks on meanwhile).
    const Vector3 a = Camera::main()->WorldToScreenPoint(
        ScrewById(0)->transform().TransformPoint({-0.7f, 0, -0.7f}));
    const Vector3 b = Camera::main()->WorldToScreenPoint(
        ScrewById(2)->transform().TransformPoint({0.7f, 2.4f, 0.7f}));
    int changed = 0;
    ForEachPixel(Rect{{std::min(a.x, b.x), std::min(a.y, b.y)},
                      {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}},
                 [&](int x, int y) { changed += Differs(after, before, x, y); });
    EXPECT_EQ(changed, 0);
}

namespace {
template <class T>
T* FindComponent() {
    for (GameObject* o : World::AllObjects())
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}
Rect RectOf(const GameObject& obj) {
    return obj.GetComponent<RectTransform>()->ScreenRect();
}
GameObject* ChildNamed(const GameObject& obj, const std::string& name) {
    for (Transform* t : obj.transform.Children())
        if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
}
bool Near(Vector3 c, glm::vec4 want, float by = 0.08f) {
    return std::fabs(c.r - want.r) < by && std::fabs(c.g - want.g) < by &&
           std::fabs(c.b - want.b) < by;
}
bool IsWhite(Vector3 c) {
    return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}
int CountIn(const PixelImage& image, const Rect& r, const std::function<bool(Vector3)>& test) {
    int n = 0;
    ForEachPixel(r, [&](int x, int y) { n += test(Rgb(image, x, y)); });
    return n;
}
void PressButton(Engine& engine, const Button* button) {
    Input::InjectPress(*button->CenterOnScreen());
    engine.RunFrames(1);
}
// A button's video badge as drawn: the tag's colour over most of its rectangle and the play
// sign, white, in its middle. A button without one shows none of the tag's colour around it.
void ExpectBadge(const PixelImage& image, const Button* button, bool wanted, const char* what) {
    ASSERT_NE(button, nullptr) << what;
    const GameObject* badge = ChildNamed(*button->gameObject(), "VideoBadge");
    auto tag = [](Vector3 c) { return Near(c, ui::VideoBadge); };
    if (!wanted) {
        EXPECT_EQ(badge, nullptr) << what;
        Rect around = button->Placement().ScreenRect();
        around = {around.min - Vector2(30), around.size + Vector2(60)};
        EXPECT_EQ(CountIn(image, around, tag), 0) << what;
        return;
    }
    ASSERT_NE(badge, nullptr) << what;
    const Rect r = RectOf(*badge);
    EXPECT_GT(CountIn(image, r, tag), 0.5 * r.size.x * r.size.y) << what;
    const Vector2 play =
        RectOf(*ChildNamed(*badge, "Play")).min + RectOf(*ChildNamed(*badge, "Play")).size * 0.5f;
    EXPECT_TRUE(IsWhite(Rgb(image, int(play.x), int(play.y)))) << what;
}
}  // namespace

// The undo, hint and restart buttons, the win screen's multiplier and the lose screen's skip
// each wear the video badge; the free choice beside them (claim, try again) doesn't.
TEST_F(RenderTest, EveryButtonThatPlaysAnAdvertisementWearsTheVideoBadge) {
    auto content = BootSmallBoard(engine);
    ASSERT_TRUE(content);
    PixelImage image = Draw();
    ExpectBadge(image, FindComponent<RollbackPowerUp>()->rollbackButton.Get(), true, "undo");
    ExpectBadge(image, FindComponent<HintPowerUp>()->hintButton.Get(), true, "hint");
    ExpectBadge(image, FindComponent<RestartLevelPowerUp>()->restartLevelButton.Get(), true,
                "restart");
    ExpectBadge(image, FindComponent<SettingsController>()->hapticButton.Get(), false, "haptics");

    PressScrew(engine, 0);
    PressScrew(engine, 1);
    engine.RunFrames(90);
    PressScrew(engine, 2);
    PressScrew(engine, 0);
    engine.RunFrames(60 * 7);  // the win screen opens and shows both its buttons
    auto* win = FindComponent<LevelCompletedScreen>();
    ASSERT_NE(win->transform().LocalScale().x, 0.0f);
    image = Draw();
    ExpectBadge(image, win->rewardedButton.Get(), true, "multiplier");
    ASSERT_EQ(win->standardButton->transform().LocalScale().x, 1.0f);
    ExpectBadge(image, win->standardButton.Get(), false, "claim");
}

TEST_F(RenderTest, TheTimeUpAndLoseScreensBadgeTheirAdvertisementButtonsOnly) {
    auto content = BootSmallBoard(engine);
    ASSERT_TRUE(content);
    SharedAssets::Get<LevelEventSo>().InvokeOnLevelDurationEnded();
    engine.RunFrames(90);  // "no thanks" comes a second after the pop-up
    auto* popUp = FindComponent<TimerPopUp>();
    ASSERT_TRUE(popUp->IsOpen());
    ASSERT_EQ(popUp->noThxButton->transform().LocalScale().x, 1.0f);
    PixelImage image = Draw();
    ExpectBadge(image, popUp->rewardButton.Get(), true, "+30 s");
    ExpectBadge(image, popUp->noThxButton.Get(), false, "no thanks");
    PressButton(engine, popUp->noThxButton.Get());
    engine.RunFrames(60 * 4);
    auto* lose = FindComponent<LevelFailScreenController>();
    ASSERT_NE(lose->transform().LocalScale().x, 0.0f);
    ASSERT_EQ(lose->standardButton->transform().LocalScale().x, 1.0f);
    image = Draw();
    ExpectBadge(image, lose->rewardedButton.Get(), true, "skip level");
    ExpectBadge(image, lose->standardButton.Get(), false, "try again");
}

// The start screen shows the game's name; the top bar, the level counted from one, the pause
// sign and the gear, which opens the settings over everything: an opaque panel whose switches
// read "On" on green and "Off" on grey, and whose presses store the setting.
TEST_F(RenderTest, TheStartScreensTitleTheLevelNumberTheTopBarsIconsAndTheSettings) {
    PlayerPrefs::SetInt("Level", 6);
    auto content = BootSmallBoard(engine, false);
    ASSERT_TRUE(content);
    auto gold = [](Vector3 c) { return Near(c, ui::Accent, 0.1f); };
    GameObject* title = World::Find("GameTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(CountIn(Draw(), RectOf(*title), gold), 2000);
    Input::InjectPress(Canvas::ReferenceToScreenPoint({540, 900}));
    engine.RunFrames(180);
    PixelImage image = Draw();
    EXPECT_LT(CountIn(image, RectOf(*title), gold), 20) << "the title goes with the start screen";

    auto* level = FindComponent<LevelNumberController>();
    EXPECT_EQ(level->levelTxt->text, "Level 7");
    EXPECT_GT(CountIn(image, RectOf(*level->gameObject()), IsWhite), 150);

    // Each icon is white on its button: the pause's two bars beside an empty middle, the gear's
    // ring round its hole.
    auto* settings = FindComponent<SettingsController>();
    Button* gear = settings->settingsButton.Get();
    Button* pause = FindComponent<PauseController>()->pauseButton.Get();
    for (Button* b : {gear, pause}) {
        ASSERT_TRUE(b->IsUsable());
        EXPECT_GT(CountIn(image, b->Placement().ScreenRect(), IsWhite), 250)
            << b->gameObject()->name;
    }
    auto middleOf = [&](const GameObject& obj) {
        const Rect r = RectOf(obj);
        return Rgb(image, int(r.min.x + r.size.x / 2), int(r.min.y + r.size.y / 2));
    };
    EXPECT_FALSE(IsWhite(middleOf(*pause->gameObject())));
    EXPECT_FALSE(IsWhite(middleOf(*gear->gameObject())));

    PressButton(engine, gear);
    ASSERT_TRUE(settings->IsOpen());
    image = Draw();
    // Nothing of the board shows through: beside the column is the panel's backdrop.
    EXPECT_TRUE(Near(Rgb(image, W / 20, H / 2), ui::Backdrop, 0.02f));
    Button* haptics = settings->hapticButton.Get();
    const Rect toggle = haptics->Placement().ScreenRect();
    auto green = [](Vector3 c) { return Near(c, ui::Go, 0.06f); };
    auto grey = [](Vector3 c) { return Near(c, ui::Quiet, 0.06f); };
    EXPECT_GT(CountIn(image, toggle, green), 0.5 * toggle.size.x * toggle.size.y);
    EXPECT_GT(CountIn(image, toggle, IsWhite), 40) << "its word";

    PressButton(engine, haptics);
    EXPECT_FALSE(PlayerPrefsManager::GetHapticStatus());
    image = Draw();
    EXPECT_GT(CountIn(image, toggle, grey), 0.5 * toggle.size.x * toggle.size.y);
    EXPECT_FALSE(settings->ShowsHapticOn());

    PressButton(engine, haptics);
    EXPECT_TRUE(PlayerPrefsManager::GetHapticStatus());
    EXPECT_GT(CountIn(Draw(), toggle, green), 0.5 * toggle.size.x * toggle.size.y);
}

// An advertisement and the consent form hide the game whole: away from their own texts and
// buttons every pixel is their backdrop, and each says what it is, as the banner does.
TEST_F(RenderTest, TheAdvertisementAndTheConsentFormAreOpaqueLabelledPanels) {
    using C = ServiceOverlay::Colors;
    static bool painting = false;  // the renderer lives on through the program's tests
    if (!painting) s_renderer->AddPainter(&ServiceOverlay::Paint);
    painting = true;
    SimulatedServicesConfig services;
    services.waitForUser = true;  // the form waits for its buttons, as in the window
    Services::UseSimulated(services);
    auto content = BootSmallBoard(engine, false);
    ASSERT_TRUE(content);
    SimulatedConsent* consent = Services::SimulatedConsentService();
    for (int i = 0; i < 600 && !consent->IsFormShowing(); ++i) engine.RunFrames(1);
    ASSERT_TRUE(consent->IsFormShowing());
    ServiceOverlay::Layout l = ServiceOverlay::Current();
    PixelImage image = Draw();
    int showingThrough = 0, titled = 0;
    ForEachPixel({{0, 0}, {W, H}}, [&](int x, int y) {
        const Vector3 c = Rgb(image, x, y);
        if (!l.consentCard.Contains({x + 0.5f, y + 0.5f}))
            showingThrough += !Near(c, C::ConsentBack, 0.02f);
        else if (y > l.consentCard.Max().y - 220 * l.scale)
            titled += Near(c, C::ConsentTitle, 0.1f);
    });
    EXPECT_EQ(showingThrough, 0) << "nothing of the game beside the consent card";
    EXPECT_GT(titled, 200) << "the card's title";

    consent->Accept();
    engine.RunFrames(5);
    Input::InjectPress(Canvas::ReferenceToScreenPoint({540, 900}));
    engine.RunFrames(120);  // the level starts and the advertisements load
    l = ServiceOverlay::Current();
    ASSERT_FALSE(l.banner.IsEmpty());
    auto tag = [](Vector3 c) { return Near(c, C::AdTagBack); };
    const Rect bannerStart{l.banner.min, {l.banner.size.x * 0.25f, l.banner.size.y}};
    EXPECT_GT(CountIn(Draw(), bannerStart, tag), 100) << "the banner's Ad tag";
    PressButton(engine, FindComponent<RestartLevelPowerUp>()->restartLevelButton.Get());
    ASSERT_TRUE(Services::SimulatedAds()->Overlay().showing);
    l = ServiceOverlay::Current();
    image = Draw();
    // Under the advertisement's texts, down to the bottom: its backdrop alone.
    showingThrough = 0;
    ForEachPixel({{0, 0}, {W, H * 0.5f - 120 * l.scale}}, [&](int x, int y) {
        showingThrough += !Near(Rgb(image, x, y), C::AdBack, 0.02f);
    });
    EXPECT_EQ(showingThrough, 0) << "nothing of the game under the advertisement";
    const Rect title{{0, H * 0.5f + 190 * l.scale}, {W, 140 * l.scale}};
    EXPECT_GT(CountIn(image, title, IsWhite), 500) << "\"Advertisement\"";
    const Rect corner{{0, l.adClose.min.y}, {W * 0.5f, l.adClose.size.y}};
    EXPECT_GT(CountIn(image, corner, tag), 0.5 * 110 * 70 * l.scale * l.scale) << "the Ad tag";
}

// A frame is drawn again only when its picture would differ from the last one drawn, and over
// a still scene only where the interface changed (the offscreen frame keeps its pixels). After
// every step below, what the frame holds (drawn or kept) must be what a fresh drawing of the
// same state gives: a change that were missed would leave that stale picture behind.
TEST_F(RenderTest, AFrameIsDrawnAgainOnlyWhenItsPictureChangesAndNeverShowsAStaleOne) {
    // The suite's renderer (a second one's teardown leaves Mesa's allocations behind), with an
    // overlay only this test shows.
    GlesRenderer& renderer = *s_renderer;
    static bool overlayShown = false, coverShown = false, overlayAdded = false;
    if (!std::exchange(overlayAdded, true))
        renderer.AddPainter([](UIDrawList& list) {
            if (overlayShown) list.AddRect({{40, 40}, {200, 120}}, {0.1f, 0.9f, 0.3f, 1}, 12);
            // An opaque panel over the whole frame, with a card on it.
            if (coverShown) {
                list.AddRect({{-1, -1}, {W + 2, H + 2}}, {0.05f, 0.05f, 0.1f, 1});
                list.AddRect({{100, 300}, {300, 200}}, {0.9f, 0.9f, 0.9f, 1}, 16);
            }
        });
    renderer.ForgetPicture();
    int width = W;
    auto frame = [&] {
        renderer.NewFrame(width, H);
        renderer.ScreenAge(1);
        return renderer.RenderChanged();
    };

    MakeCamera({0, 9, -7.6f}, {50, 0, 0}, 52);
    Material red{.name = "Red", .color = {0.9f, 0.2f, 0.2f, 1}};
    GameObject* cube = MakeMesh(Cube(), &red, {0, 0.5f, 0});
    Transform* root = &GameObject::Create("Canvas")->transform;
    root->gameObject()->AddComponent<Canvas>();
    Text* label = ui::AddText(ui::Box("Label", root, ui::Top, {0, -60}, {600, 110}), "12", 64);
    auto* effect = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    effect->burstCount = 20;
    effect->durationSeconds = 0.5f;
    engine.RunFrames(1);

    const struct {
        const char* what;
        std::function<void()> change;
        bool drawn;
    } steps[] = {
        {"the first frame", [] {}, true},
        {"the same frame again", [] {}, false},
        {"engine frames in which nothing moves", [&] { engine.RunFrames(5); }, false},
        {"a tween moving the mesh",
         [&] {
             Tweens::Move(cube->transform, {1, 0.5f, 0}, 0.5f);
             engine.RunFrames(3);
         },
         true},
        {"the tween still moving", [&] { engine.RunFrames(1); }, true},
        {"the tween over", [&] { engine.RunFrames(60); }, true},
        {"at rest after it", [&] { engine.RunFrames(2); }, false},
        {"a text changing", [&] { label->text = "11"; }, true},
        {"a text set to what it was", [&] { label->text = "11"; }, false},
        {"the text over the kept scene", [&] { label->text = "9"; }, true},
        {"a longer text over the kept scene", [&] { label->text = "10:00"; }, true},
        {"a material's colour", [&] { red.color.g = 0.5f; }, true},
        {"an overlay appearing", [&] { overlayShown = true; }, true},
        {"an overlay going", [&] { overlayShown = false; }, true},
        {"the camera turning",
         [&] {
             Camera::main()->transform().SetEulerAngles({48, 0, 0});
         },
         true},
        {"a resize", [&] { width = W - 100; }, true},
        {"particles in flight",
         [&] {
             effect->Play();
             engine.RunFrames(4);
         },
         true},
        {"the particles gone", [&] { engine.RunFrames(60); }, true},
        {"at rest again", [&] { engine.RunFrames(2); }, false},
        {"the picture forgotten", [&] { renderer.ForgetPicture(); }, true},
        {"an opaque panel over everything", [&] { coverShown = true; }, true},
        {"a tween and a text under the panel",
         [&] {
             Tweens::Move(cube->transform, {-1, 0.5f, 0}, 0.5f);
             label->text = "10";
             engine.RunFrames(3);
         },
         false},
        {"the panel going",
         [&] {
             engine.RunFrames(60);
             coverShown = false;
         },
         true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(frame(), step.drawn);
        const PixelImage shown = renderer.ReadPixels();
        renderer.NewFrame(width, H);
        renderer.Render();
        EXPECT_TRUE(shown.rgba == renderer.ReadPixels().rgba) << "a stale picture";
    }
    overlayShown = coverShown = false;
}

namespace {
// Puts a picture read back earlier on the frame, as a swap of two buffers brings back the
// older one.
void PutBack(const PixelImage& image) {
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, image.width, image.height, 0, 0, image.width, image.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}
// A still scene (a cube in the level's view) under a canvas with a label at its top; the
// canvas's root in *root when asked for.
Text* CubeUnderALabel(const Material& material, Transform** root = nullptr) {
    MakeCamera({0, 9, -7.6f}, {50, 0, 0}, 52);
    MakeMesh(Cube(), &material, {0, 0.5f, 0});
    Transform* canvas = &GameObject::Create("Canvas")->transform;
    canvas->gameObject()->AddComponent<Canvas>();
    if (root) *root = canvas;
    return ui::AddText(ui::Box("Label", canvas, ui::Top, {0, -60}, {600, 110}), "12", 64);
}
}  // namespace

// Over a still scene, a frame drawn on a screen that holds an older picture than the last one
// (two buffers taking turns: the one before the last) draws again everything that changed
// since that one, not only since the last: the label changed a frame ago shows its new text.
TEST_F(RenderTest, OverAStillSceneAFrameMendsEverythingChangedSinceThePictureTheScreenHolds) {
    GlesRenderer& renderer = *s_renderer;
    const Material red{.name = "Red", .color = {0.9f, 0.2f, 0.2f, 1}};
    Transform* root = nullptr;
    Text* label = CubeUnderALabel(red, &root);
    GameObject* box = ui::Box("Box", root, ui::Bottom, {-200, 200}, {120, 120});
    ui::AddImage(box, {0.1f, 0.8f, 0.9f, 1}, ui::Rounded);
    auto frame = [&](int age) {
        renderer.NewFrame(W, H);
        renderer.ScreenAge(age);
        EXPECT_TRUE(renderer.RenderChanged());
        return renderer.ReadPixels();
    };
    renderer.ForgetPicture();
    frame(0);
    label->text = "11";
    const PixelImage older = frame(1);  // the scene is kept from here on
    label->text = "10";
    frame(1);
    box->GetComponent<RectTransform>()->anchoredPosition = {200, 200};
    PutBack(older);
    const PixelImage mended = frame(2);
    renderer.NewFrame(W, H);
    renderer.Render();
    EXPECT_TRUE(mended.rgba == renderer.ReadPixels().rgba) << "a stale picture";
}

// Everything the renderer drew with is given back by Shutdown and made again by Init, as after
// a lost context: the same scene, interface and kept picture draw the same frame.
TEST_F(RenderTest, ShutdownThenInitDrawsTheSameFrameAgain) {
    GlesRenderer& renderer = *s_renderer;
    const Material red{.name = "Red", .color = {0.9f, 0.2f, 0.2f, 1}};
    Text* label = CubeUnderALabel(red);
    auto frame = [&] {
        renderer.NewFrame(W, H);
        renderer.ScreenAge(1);
        renderer.RenderChanged();
        return renderer.ReadPixels();
    };
    renderer.ForgetPicture();
    frame();
    label->text = "11";
    frame();  // keeps the scene
    label->text = "10";
    const PixelImage before = frame();
    renderer.Shutdown();
    std::string error;
    ASSERT_TRUE(renderer.Init({.font = GameAssets::Font(GameAssets::DefaultAssetsDir())}, error))
        << error;
    label->text = "11";
    frame();
    label->text = "10";
    EXPECT_TRUE(frame().rgba == before.rgba);
}

// With no display to ask, a frame is as dense as the reference phone at the interface's scale:
// the same in portrait as across the width, and a landscape frame as dense as a portrait one
// of its height, so the banner keeps its share of the screen and stays clear of the buttons.
TEST(GlWindowDensity, FollowsTheInterfacesScaleInEveryOrientation) {
    const std::tuple<int, int, float> cases[] = {{1080, 1920, 440},
                                                 {1080, 2340, 440},
                                                 {540, 960, 220},
                                                 {1600, 900, 206.25f},
                                                 {1000, 1000, 229.1667f}};
    for (auto [w, h, dpi] : cases)
        EXPECT_NEAR(GlWindow::DensityFor(w, h), dpi, 0.01f) << w << "x" << h;
}
