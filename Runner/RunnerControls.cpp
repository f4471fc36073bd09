/*
 * Turns a screw Id, a reference point or a table button into a screen point and hands it to
 * ServiceOverlay::Press. ScrewPoint and ButtonPoint only aim, and TapScrew and Click press what
 * those return, so a caller can ask for a point without pressing. When there is no point, error
 * holds the reason and no press is made; on success error is left as it was.
 */
#include "Runner/RunnerControls.h"

#include <fmt/format.h>

#include "Platform/App/ServiceOverlay.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Input/Camera.h"
#include "Platform/Input/Collider.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/Physics.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Runner/LevelSceneParts.h"
#include "Scripts/Screw/SingleScrew.h"

std::optional<Vector2> RunnerControls::ScrewPoint(int id, std::string& error) {
    SingleScrew* screw = LevelSceneParts::Screw(id);
    if (!screw) {
        error = fmt::format("no screw with Id {} on the board", id);
        return std::nullopt;
    }
    Collider* collider = screw->GetComponent<Collider>();
    if (!collider) collider = screw->gameObject()->GetComponentInChildren<Collider>(true);
    Camera* camera = Camera::main();
    if (!collider || !camera) {
        error = fmt::format("screw {} can't be seen: {}", id,
                            collider ? "no main camera" : "it has no collider");
        return std::nullopt;
    }
    // The centre of the screw's main pick shape (its stack), unless a nearer screw covers it
    // there (a nut lifted over the row in front, say): then, as a player would, the lowest
    // point up the screw's axis, or its own lifted nut, that a press there reaches.
    const int layer = screw->gameObject()->layer;
    // Layer 8 gives 256, for instance. Shifting by a number outside 0 to 31 would be undefined, so
    // such a layer gives an empty mask.
    const int mask = layer >= 0 && layer < 32 ? 1 << layer : 0;
    auto reaches = [&](const Vector3& world, Vector2& at) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        // Written before the ray is cast, so the caller has the point even when the answer is
        // false; the last return relies on this.
        at = {p.x, p.y};
        RaycastHit hit;
        return Physics::Raycast(camera->ScreenPointToRay({p.x, p.y, 0}), hit, 50.0f, mask) &&
               hit.collider->gameObject() == screw->gameObject();
    };
    const Vector3 centre = collider->WorldCenter();
    Vector2 first, at;
    if (reaches(centre, first)) return first;
    const Vector3 up = screw->transform().Rotation() * Vector3(0, 1, 0);
    const Vector3 foot = screw->transform().Position();
    // h is the height above the foot along the axis, starting one step past the centre: a centre
    // 0.5 up tries 0.6, 0.7 and so on below 2, and one 2 or more up tries nothing.
    for (float h = glm::dot(centre - foot, up) + 0.1f; h < 2.0f; h += 0.1f)
        if (reaches(foot + up * h, at)) return at;
    if (BoxCollider* lifted = screw->liftedPickShape.Get();
        lifted && lifted->isActiveAndEnabled() && reaches(lifted->WorldCenter(), at))
        return at;
    // No point reaches the screw, so the centre is still the answer and the press lands on
    // whatever covers it.
    return first;
}

bool RunnerControls::TapScrew(int id, std::string& error) {
    const auto point = ScrewPoint(id, error);
    if (!point) return false;
    ServiceOverlay::Press(*point);
    return true;
}

void RunnerControls::TapReference(Vector2 referencePoint) {
    ServiceOverlay::Press(Canvas::ReferenceToScreenPoint(referencePoint));
}

std::optional<Vector2> RunnerControls::ButtonPoint(const LevelSceneParts& parts,
                                                   RunnerButton button, std::string& error) {
    Button* b = parts.ButtonOf(button);
    if (!b) {
        error = fmt::format("{} is not in the scene", RunnerTable::ButtonName(button));
        return std::nullopt;
    }
    // Measured at the call, so a button that has moved is hit where it stands now.
    const auto centre = b->CenterOnScreen();
    if (!centre) error = fmt::format("{} is not on a canvas", RunnerTable::ButtonName(button));
    return centre;
}

bool RunnerControls::Click(const LevelSceneParts& parts, RunnerButton button, std::string& error) {
    const auto centre = ButtonPoint(parts, button, error);
    if (!centre) return false;
    ServiceOverlay::Press(*centre);
    return true;
}
