#pragma once
// A level scene with a board made from stacks given in the test, played by presses at the
// screws' screen points through the real frame loop.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Platform/App/Engine.h"
#include "Scenes/GameScenes.h"

class SingleScrew;

struct ScrewSpec {
    std::vector<int> nuts;  // bottom first
    int capacity = 4;
};

class BoardFixture : public ::testing::Test {
protected:
    Engine engine;
    std::unique_ptr<GameContent> content;

    // Builds the level scene for this board and runs until its nuts have landed; with
    // started, the level start is announced too (taps are allowed).
    void Play(std::vector<ScrewSpec> screws, int emptyScrewCount = 1, bool started = true,
              int settleFrames = 90);
    SingleScrew* Screw(int id) const;
    // The stack of a screw as levels, bottom first.
    std::vector<int> Stack(int id) const;
    // A press at the screw's screen point, then one frame.
    void Press(int id);
    // A press where nothing is.
    void PressEmptySpace();
    void Frames(int n) { engine.RunFrames(n); }
    void Seconds(double s) { engine.RunFrames(static_cast<int>(s * 60.0 + 0.5)); }
    void StartLevel();
};
