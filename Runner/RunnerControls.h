#pragma once
// The runner's hands: the presses a script line or the built-in player makes, through the
// real input path every driver's presses take (ServiceOverlay::Press: the consent form, an
// advertisement and the banner keep what lands on them; the rest goes to Input::InjectPress),
// so that the hit test, the buttons and the board see them exactly as a finger's. Handed in at the
// frame's Clock step, a press is seen in that same frame; the input layer takes one press a frame,
// so a second one waits for the next.
//
// A press that has nothing to aim at (no such screw on the board, no such button in the
// scene) is not made: the call answers false with the reason.

#include <optional>
#include <string>

#include "Platform/Core/Math.h"
#include "Runner/RunnerTable.h"

struct LevelSceneParts;

class RunnerControls {
public:
    // A press at the screen point where the main camera sees the centre of the collider of the
    // screw whose Id is id (its stack's pick shape); where a nearer screw covers that point,
    // the lowest point up the screw's axis that a press reaches.
    static bool TapScrew(int id, std::string& error);
    // A press at a point of the 1080 x 1920 reference screen, origin top left.
    static void TapReference(Vector2 referencePoint);
    // A press at the centre of the button as it stands now (scale, switches and all: the hit
    // test decides what it reaches).
    static bool Click(const LevelSceneParts& parts, RunnerButton button, std::string& error);

    // Where those presses land, in screen pixels with the origin bottom left; nothing, with
    // the reason, when there is nothing to aim at.
    static std::optional<Vector2> ScrewPoint(int id, std::string& error);
    static std::optional<Vector2> ButtonPoint(const LevelSceneParts& parts, RunnerButton button,
                                              std::string& error);
};
