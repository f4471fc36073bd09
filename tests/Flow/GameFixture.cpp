/*
 * Plays the game for the tests and logs the events it raises. Boot puts a test's own levels into
 * the loaded assets, registers the scenes and starts the engine. Presses are then injected as
 * screen points, and each takes effect through the frames run after it. Meanwhile an observer
 * appends raises to the fixture's log, which the tests query by text.
 */
#include "tests/Flow/GameFixture.h"

#include <algorithm>

#include "Platform/Core/Today.h"
#include "Platform/Events/Event.h"
#include "Platform/Input/Camera.h"
#include "Platform/Input/Collider.h"
#include "Platform/Input/Input.h"
#include "Platform/Services/Services.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Scripts/Managers/ClickManager.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"

namespace {
// The observer is a plain function with no fixture at hand, so it finds the current test's log
// here; while this is null, raises are dropped.
EventLog* g_log = nullptr;
void Record(const char* channel, const char* event, const std::string& payload) {
    if (!g_log) return;
    std::string what = std::string(channel) + "." + event;
    if (!payload.empty()) what += ":" + payload;
    g_log->entries.push_back({what, Time::frameCount()});
}
// The colon keeps an event from matching a longer name: "A.B" matches "A.B" and "A.B:1" but not
// "A.BC".
bool Matches(const std::string& entry, const std::string& what) {
    return entry == what || entry.rfind(what + ":", 0) == 0;
}
}  // namespace

int EventLog::Count(const std::string& what) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const Entry& e) { return Matches(e.what, what); }));
}
int64_t EventLog::FirstFrame(const std::string& what) const {
    for (auto& e : entries)
        if (Matches(e.what, what)) return e.frame;
    return -1;
}
int64_t EventLog::LastFrame(const std::string& what) const {
    int64_t f = -1;
    for (auto& e : entries)
        if (Matches(e.what, what)) f = e.frame;
    return f;
}
// Raises without a payload are logged without a colon and left out here, so the result can be
// shorter than Count.
std::vector<std::string> EventLog::Payloads(const std::string& event) const {
    std::vector<std::string> out;
    for (auto& e : entries)
        if (e.what.rfind(event + ":", 0) == 0) out.push_back(e.what.substr(event.size() + 1));
    return out;
}

void GameFixture::SetUp() {
    g_log = &events;
    Events::SetRaiseObserver(&Record);
    Services::UseSimulated({});
    Today::Set(FixedToday);  // never the device's clock
}

void GameFixture::TearDown() {
    // The log is destroyed before the engine, being declared after it, so a raise during teardown
    // must not reach it.
    g_log = nullptr;
}

LevelDataSo GameFixture::MakeLevel(const std::string& name, std::vector<std::vector<int>> stacks,
                                   int spare, int duration) {
    LevelDataSo level;
    level.name = name;
    level.levelDuration = duration;
    for (size_t i = 0; i < stacks.size(); ++i) {
        SingleScrewData d;
        d.id = static_cast<int>(i);
        d.nutLevelList = std::vector<int32_t>(stacks[i].begin(), stacks[i].end());
        // Five to a row, centred on x = 0: index 7 stands at x = 0, z = -0.8. Index 10 would land
        // on index 5, so larger boards need positions of their own.
        d.screwPosition = {-2.0f + static_cast<float>(i % 5), 0, i < 5 ? 0.8f : -0.8f};
        level.screwControllerData.allScrewDataList.push_back(d);
    }
    level.screwControllerData.emptyScrewCount = spare;
    return level;
}

void GameFixture::Boot(std::vector<LevelDataSo> levels, int level) {
    std::string error;
    auto assets = GameAssets::Load(std::string(THREADLOCK_SOURCE_DIR) + "/Assets", {}, error);
    ASSERT_TRUE(assets) << error;
    assets->pack.levelDatas = levels;
    assets->pack.secondaryLevelDatas = levels;
    // Stored before the engine boots; level 0 writes nothing.
    if (level > 0) PlayerPrefs::SetInt("Level", level);
    content = RegisterGameScenes(engine, std::move(assets));
    engine.Boot(0);
    Frames(3);  // scene 0 in frame 1, scene 1 in frame 3
}

void GameFixture::Ads(SimulatedAdConfig config) {
    Services::SimulatedAds()->SetConfig(config);
}

void GameFixture::Seconds(double s) {
    // Rounds to the nearest frame at 60 a second: 0.8 gives 48.
    engine.RunFrames(static_cast<int>(s * 60.0 + 0.5));
}

void GameFixture::UntilStarted() {
    // Counts the whole log, so an earlier start ends the wait at once.
    for (int i = 0; i < 600 && events.Count("LevelEventSo.OnLevelStarted") == 0; ++i) Frames(1);
}

void GameFixture::TapToStart() {
    Frames(2);
    Tap(540, 900);
    UntilStarted();
    Seconds(1.5);  // every nut has appeared
}

void GameFixture::PressScrew(int id) {
    // Projected at each press, so it follows a moved camera; the id must be on the board.
    Vector3 p =
        Camera::main()->WorldToScreenPoint(Screw(id)->GetComponent<Collider>()->WorldCenter());
    Input::InjectPress({p.x, p.y});
    Frames(1);
}

void GameFixture::Click(Button* button) {
    ASSERT_NE(button, nullptr);
    auto centre = button->CenterOnScreen();
    ASSERT_TRUE(centre.has_value());
    Input::InjectPress(*centre);
    Frames(1);
}

void GameFixture::Tap(float x, float y) {
    Input::InjectPress({x, y});
    Frames(1);
}

void GameFixture::Move(int from, int to) {
    PressScrew(from);
    PressScrew(to);
    Seconds(1.5);
}

SingleScrew* GameFixture::Screw(int id) const {
    for (SingleScrew* s : ScrewController::Instance->allScrewList)
        if (s->Id() == id) return s;
    return nullptr;
}
