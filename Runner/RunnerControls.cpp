#include "Runner/RunnerControls.h"

#include <fmt/format.h>

#include "Platform/Core/GameObject.h"
#include "Platform/Input/Camera.h"
#include "Platform/Input/Collider.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Runner/LevelSceneParts.h"
#include "Scripts/Screw/SingleScrew.h"

bool RunnerControls::TapScrew(int id, std::string& error) {
    SingleScrew* screw = LevelSceneParts::Screw(id);
    if (!screw) {
        error = fmt::format("no screw with Id {} on the board", id);
        return false;
    }
    Collider* collider = screw->GetComponent<Collider>();
    if (!collider) collider = screw->gameObject()->GetComponentInChildren<Collider>(true);
    Camera* camera = Camera::main();
    if (!collider || !camera) {
        error = fmt::format("screw {} can't be seen: {}", id,
                            collider ? "no main camera" : "it has no collider");
        return false;
    }
    const Vector3 p = camera->WorldToScreenPoint(collider->WorldCenter());
    Input::InjectPress({p.x, p.y});
    return true;
}

void RunnerControls::TapReference(Vector2 referencePoint) {
    Input::InjectPress(Canvas::ReferenceToScreenPoint(referencePoint));
}

bool RunnerControls::Click(const LevelSceneParts& parts, RunnerButton button, std::string& error) {
    Button* b = parts.ButtonOf(button);
    if (!b) {
        error = fmt::format("{} is not in the scene", RunnerScript::ButtonName(button));
        return false;
    }
    const auto centre = b->CenterOnScreen();
    if (!centre) {
        error = fmt::format("{} is not on a canvas", RunnerScript::ButtonName(button));
        return false;
    }
    Input::InjectPress(*centre);
    return true;
}
