#pragma once
// The whole game, booted through the start scene, played by presses at screws and clicks on
// buttons through the real frame loop, with the simulated services.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/Core/CalendarDate.h"
#include "Platform/Core/World.h"
#include "Platform/Services/SimulatedAdNetwork.h"
#include "Scenes/GameScenes.h"

class Button;
class SingleScrew;

// Everything raised on the channels, as "Channel.Event" or "Channel.Event:payload", with the
// frame it was raised in.
struct EventLog {
    struct Entry {
        std::string what;
        int64_t frame;
    };
    std::vector<Entry> entries;
    int Count(const std::string& what) const;
    // The frame of the first raise with this text, or -1.
    int64_t FirstFrame(const std::string& what) const;
    int64_t LastFrame(const std::string& what) const;
    std::vector<std::string> Payloads(const std::string& event) const;
};

class GameFixture : public ::testing::Test {
public:
    Engine engine;
    std::unique_ptr<GameContent> content;
    EventLog events;
    // The date every case starts on, a Monday.
    static constexpr CalendarDate FixedToday{2027, 1, 4};

    void SetUp() override;
    void TearDown() override;

    // A level made from stacks (bottom first) of capacity 4, with a time limit.
    static LevelDataSo MakeLevel(const std::string& name, std::vector<std::vector<int>> stacks,
                                 int spare, int duration);
    // Boots the game at stored level `level` with these main levels (the secondary list is
    // the same), then runs until the level scene is up.
    void Boot(std::vector<LevelDataSo> levels, int level = 0);
    void Ads(SimulatedAdConfig config);

    void Frames(int n) { engine.RunFrames(n); }
    void Seconds(double s);
    // Runs until the level's start has been announced (at most 10 s).
    void UntilStarted();
    // The first level of a run: a press on the start screen, then until the start and the
    // board has appeared.
    void TapToStart();
    // A press at the screw's screen point, then one frame.
    void PressScrew(int id);
    // A press at the centre of a button as it stands now, then one frame.
    void Click(Button* button);
    void Tap(float x, float y);
    // Moves the top run of one screw to another and lets the nuts land.
    void Move(int from, int to);

    SingleScrew* Screw(int id) const;
    template <class T>
    static T* Find() {
        for (GameObject* o : World::AllObjects())
            if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
};
