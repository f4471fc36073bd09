/*
 * Tests pointer input, camera projection and ray queries on a headless engine. Each test builds
 * its own Engine before it creates objects, injects input or looks up layers. Presses are injected
 * between frames and read back by a hook that runs inside them. The ray tests share one path: a
 * world point is projected to the screen, turned back into a ray, and the ray is then compared
 * with the point or cast against colliders filtered by a layer mask.
 */
#include <gtest/gtest.h>

#include "Platform/App/Engine.h"
#include "Platform/Core/Screen.h"
#include "Platform/Input/BoxCollider.h"
#include "Platform/Input/Camera.h"
#include "Platform/Input/CapsuleCollider.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/LayerMask.h"
#include "Platform/Input/Physics.h"

namespace {
// A camera above and behind the origin, looking down at it at an angle, as the board's is.
Camera* MakeCamera() {
    auto* obj = GameObject::Create("Main Camera");
    // From height 10, a pitch of 55 degrees meets y = 0 about 7 units ahead, near z = 1, so points
    // around the origin are in view.
    obj->transform.SetPosition({0, 10, -6});
    obj->transform.SetEulerAngles({55, 0, 0});
    return obj->AddComponent<Camera>();
}
}  // namespace

TEST(Input, APressIsDownInExactlyTheNextFrame) {
    Engine engine;
    bool seen[8] = {};
    Vector2 where;
    // The hook records the button during each frame, as after RunFrames(2) the test itself could
    // see only the last one. The first RunFrame is frame 1, so the two presses show in slots 2 and
    // 3.
    const StepHook hook = engine.AddStepHook(FrameStep::Tweens, [&] {
        seen[Time::frameCount()] = Input::GetMouseButtonDown(0);
        if (Input::GetMouseButtonDown(0)) where = Input::mousePosition();
    });
    engine.RunFrame();
    Input::InjectPress({100, 200});
    Input::InjectPress({300, 400});  // one press a frame: this one waits
    engine.RunFrames(2);
    EXPECT_TRUE(seen[2]);
    EXPECT_TRUE(seen[3]);
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    // Both frames with a press write this variable, so it holds the position of the later one.
    EXPECT_EQ(where, Vector2(300, 400));
    engine.RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST(Camera, ScreenPointsAndRaysAgree) {
    Engine engine;
    Camera* cam = MakeCamera();
    EXPECT_EQ(Camera::main(), cam);
    const Vector3 points[] = {{0, 0, 0}, {1.5f, 0.3f, 2}, {-2, 1, -1}};
    for (auto p : points) {
        Vector3 s = cam->WorldToScreenPoint(p);
        Ray r = cam->ScreenPointToRay(s);
        // The ray through the point's screen position passes through the point.
        Vector3 toP = p - r.origin;
        // This needs a unit direction: the dot product is then the distance along the ray, and
        // what is left of toP is the distance from the point to the ray.
        float along = glm::dot(toP, r.direction);
        EXPECT_LT(glm::length(toP - r.direction * along), 1e-3f);
    }
    // The centre of the screen looks along the camera's forward axis.
    Ray centre = cam->ScreenPointToRay({Screen::width() / 2.0f, Screen::height() / 2.0f, 0});
    EXPECT_TRUE(Math::Approximately(centre.direction, cam->transform().Forward(), 1e-4f));
}

TEST(Physics, RaycastHitsTheNearestColliderOfTheMaskWithinDistance) {
    Engine engine;
    Camera* cam = MakeCamera();
    int screwLayer = LayerMask::NameToLayer("Screw");
    // Both shapes are 2 high and 0.8 wide (radius 0.4) and stand on the object's origin, so one
    // aim point suits either.
    auto makeScrew = [&](Vector3 at, bool capsule) {
        auto* s = GameObject::Create("Screw");
        s->layer = screwLayer;
        s->transform.SetPosition(at);
        if (capsule) {
            auto* c = s->AddComponent<CapsuleCollider>();
            c->radius = 0.4f;
            c->height = 2.0f;
            c->center = {0, 1, 0};
        } else {
            auto* b = s->AddComponent<BoxCollider>();
            b->size = {0.8f, 2, 0.8f};
            b->center = {0, 1, 0};
        }
        return s;
    };
    GameObject* box = makeScrew({-1, 0, 0}, false);
    GameObject* capsule = makeScrew({1, 0, 0}, true);
    auto* other = GameObject::Create("Plate");  // default layer: not in the mask
    other->AddComponent<BoxCollider>()->size = {20, 0.1f, 20};

    int mask = LayerMask::GetMask("Screw");
    for (GameObject* target : {box, capsule}) {
        Vector3 s = cam->WorldToScreenPoint(target->transform.TransformPoint({0, 1, 0}));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(s), hit, 50, mask)) << target->name;
        EXPECT_EQ(hit.collider->gameObject(), target);
        // The aim point is about 10.9 from the camera (the root of 1 + 81 + 36): within 50, beyond
        // 5.
        EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(s), hit, 5, mask));  // too far
    }
    // Empty space between them hits nothing on the screw layer, though the plate is there.
    Vector3 gap = cam->WorldToScreenPoint({0, 1, 0});
    RaycastHit hit;
    // The screws reach inwards to x = -0.6 and 0.6, so a ray through x = 0 passes between them.
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(gap), hit, 50, mask));
    EXPECT_TRUE(Physics::Raycast(cam->ScreenPointToRay(gap), hit, 50, ~0));
    EXPECT_EQ(hit.collider->gameObject(), other);
    // Inactive objects are not hit.
    box->SetActive(false);
    Vector3 s = cam->WorldToScreenPoint(box->transform.TransformPoint({0, 1, 0}));
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(s), hit, 50, mask));
}

TEST(LayerMask, NamesMapToStableIndices) {
    Engine engine;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    int a = LayerMask::NameToLayer("Screw");
    EXPECT_EQ(LayerMask::NameToLayer("Screw"), a);
    // A mask has one bit per layer, at the layer's index.
    EXPECT_EQ(LayerMask::GetMask("Screw"), 1 << a);
    EXPECT_EQ(LayerMask::LayerToName(a), "Screw");
}
