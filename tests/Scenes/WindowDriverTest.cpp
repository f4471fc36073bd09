// The window driver's loop on SDL's offscreen driver, on a clock the test moves: every step
// is the time since the one before, at most WindowDriver::MaxStepNs; under a full-screen
// cover the passes go on while the game's clock stands still, and the first step after the
// cover is capped however long the covered passes took. A press made on the cover never
// reaches the game, not even once the cover has gone. Of all those passes only the ones whose
// picture changed are drawn and shown.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/App/WindowDriver.h"
#include "Platform/Core/FullScreenCover.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Text.h"
#include "Scenes/GameAssets.h"
#include "Scenes/UIBuilder.h"

namespace {
struct Step {
    int64_t step, gameNs, gameDeltaNs, runNs;
    bool covered;
    bool pressed;  // the game saw a press this step
};
}  // namespace

TEST(WindowDriver, UnderACoverTheGameStandsStillAndTakesNoPressAndTheStepAfterIsCapped) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Kept to the end of the program, as the render tests keep their context: Mesa leaves a few
    // allocations behind when a context is torn down. Engine and driver go together.
    static Engine* engine = new Engine();
    static WindowDriver* driver = new WindowDriver(
        *engine, {.width = 270, .height = 480, .visible = false, .resizable = false, .samples = 0},
        {.font = GameAssets::Font(GameAssets::DefaultAssetsDir())});
    std::string error;
    if (!driver->Init(error)) GTEST_SKIP() << "no window on SDL's offscreen driver here: " << error;

    // A clock that moves only when the loop waits or a step stalls.
    int64_t now = 0;
    driver->UseClock({[&now] { return now; }, [&now](int64_t ns) { now += ns; }});
    // Steps 31 to 90 are covered. Passes stall for 3 s after steps 60 (covered), 90 (the last
    // covered one: the advertisement held the screen as it closed) and 120 (in play).
    Transform* canvas = &GameObject::Create("Canvas")->transform;
    canvas->gameObject()->AddComponent<Canvas>();
    Text* label = ui::AddText(ui::Box("Label", canvas, ui::Center, {0, 0}, {600, 200}), "A", 80);
    std::vector<Step> steps;
    const StepHook record = engine->AddStepHook(FrameStep::EndOfFrame, [&] {
        const int64_t n = Time::StepCount();
        steps.push_back({n, Time::TimeNs(), Time::UnscaledDeltaTimeNs(), Time::RunTimeNs(),
                         FullScreenCover::Active(), Input::GetMouseButtonDown(0)});
        // Presses handed in as the window would: on the cover, then in play.
        if (n == 50 || n == 100) Input::InjectPress({10, 10});
        if (n == 30) FullScreenCover::Begin();
        if (n == 60) now += 3'000'000'000;
        if (n == 90) {
            now += 3'000'000'000;
            FullScreenCover::End();
        }
        if (n == 120) now += 3'000'000'000;
        if (n == 150) label->text = "B";
    });
    RunDriver(*engine, *driver, 4.0);
    engine->Quit();

    ASSERT_GT(steps.size(), 125u);
    const int64_t frameNs = 1'000'000'000 / 60;
    int64_t gameBefore = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.step == 1) continue;  // from the driver's start
        if (s.covered) {
            EXPECT_EQ(s.gameNs, gameBefore);  // the game's clock stands still
        } else if (s.step == 91 || s.step == 121) {
            EXPECT_EQ(s.gameDeltaNs, WindowDriver::MaxStepNs);
        } else {
            EXPECT_EQ(s.gameDeltaNs, frameNs);
        }
        gameBefore = s.gameNs;
    }
    for (const Step& s : steps) EXPECT_EQ(s.pressed, s.step == 101) << "step " << s.step;
    // Run time went on under the cover, the stalled pass capped too: steps[i] is step i + 1.
    EXPECT_EQ(steps[89].runNs - steps[29].runNs, 59 * frameNs + WindowDriver::MaxStepNs);
    EXPECT_EQ(steps[90].runNs - steps[89].runNs, WindowDriver::MaxStepNs);
    // The first picture, and the one with the new text: nothing else moved.
    EXPECT_EQ(driver->FramesShown(), 2);
}
