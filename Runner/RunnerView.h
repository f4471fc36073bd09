#pragma once
// What a test driving the game from outside (the browser page's test) needs to see to press
// like a player: the trace's snapshot of the level scene, and where on the screen each screw
// and each button of the scene is, in screen pixels with the origin top left:
//   {"snapshot":{...},"screen":{"width":1170,"height":2532},
//    "screws":[{"id":0,"x":301.5,"y":1402.0},...],
//    "buttons":{"TimerPopUp.noThxButton":{"x":585.0,"y":1610.0},...}}
// Only buttons in the scene are listed; whether one takes a press is in the snapshot's ui.

#include <nlohmann/json.hpp>

#include "Platform/Core/Math.h"

class RunnerView {
public:
    static nlohmann::ordered_json Take();
    // A screen point (pixels, origin bottom left) as the view gives it.
    static nlohmann::ordered_json Point(Vector2 screenPoint);
};
