/*
 * Finds the scene's parts once, takes the snapshot from them, then asks RunnerControls for the
 * press point of each screw and button and turns y over for a reader that counts pixels from the
 * top.
 */
#include "Runner/RunnerView.h"

#include <string>

#include "Platform/Core/Screen.h"
#include "Runner/LevelSceneParts.h"
#include "Runner/RunnerControls.h"
#include "Runner/RunnerSnapshot.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"

nlohmann::ordered_json RunnerView::Point(Vector2 p) {
    // Just y changes: on a screen 2532 pixels high, a point 1130 above the bottom edge is given as
    // 1402.
    return {{"x", p.x}, {"y", static_cast<float>(Screen::height()) - p.y}};
}

nlohmann::ordered_json RunnerView::Take() {
    const LevelSceneParts parts = LevelSceneParts::Find();
    const float height = static_cast<float>(Screen::height());
    auto at = [](Vector2 p) { return Point(p); };
    nlohmann::ordered_json view;
    view["snapshot"] = RunnerSnapshot::Take(parts);
    view["screen"] = {{"width", Screen::width()}, {"height", Screen::height()}};
    auto screws = nlohmann::ordered_json::array();
    if (ScrewController* board = parts.screwController.Get()) {
        for (SingleScrew* screw : board->allScrewList) {
            if (!screw || screw->IsDestroyed()) continue;
            std::string error;
            // No point means no entry: the error text is dropped, here and for the buttons, so a
            // reader must check that an id or name is present.
            if (const auto p = RunnerControls::ScrewPoint(screw->Id(), error))
                screws.push_back({{"id", screw->Id()}, {"x", p->x}, {"y", height - p->y}});
        }
    }
    view["screws"] = std::move(screws);
    auto buttons = nlohmann::ordered_json::object();
    for (RunnerButton b : RunnerTable::AllButtons()) {
        std::string error;
        if (const auto p = RunnerControls::ButtonPoint(parts, b, error))
            buttons[std::string(RunnerTable::ButtonName(b))] = at(*p);
    }
    view["buttons"] = std::move(buttons);
    return view;
}
