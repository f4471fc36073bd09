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
    const Vector3 p = camera->WorldToScreenPoint(collider->WorldCenter());
    return Vector2{p.x, p.y};
}

bool RunnerControls::TapScrew(int id, std::string& error) {
    const auto point = ScrewPoint(id, error);
    if (!point) return false;
    Input::InjectPress(*point);
    return true;
}

void RunnerControls::TapReference(Vector2 referencePoint) {
    Input::InjectPress(Canvas::ReferenceToScreenPoint(referencePoint));
}

std::optional<Vector2> RunnerControls::ButtonPoint(const LevelSceneParts& parts,
                                                   RunnerButton button, std::string& error) {
    Button* b = parts.ButtonOf(button);
    if (!b) {
        error = fmt::format("{} is not in the scene", RunnerTable::ButtonName(button));
        return std::nullopt;
    }
    const auto centre = b->CenterOnScreen();
    if (!centre) error = fmt::format("{} is not on a canvas", RunnerTable::ButtonName(button));
    return centre;
}

bool RunnerControls::Click(const LevelSceneParts& parts, RunnerButton button, std::string& error) {
    const auto centre = ButtonPoint(parts, button, error);
    if (!centre) return false;
    Input::InjectPress(*centre);
    return true;
}
