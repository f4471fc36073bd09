/*
 * Turns stacks of numbers into a one-level content pack, boots the engine on it and plays it with
 * injected presses. Play comes first, since the other helpers find screws through
 * ScrewController::Instance or act on the scene it built. A press takes effect when a frame runs,
 * so the helpers that inject one also run a frame.
 */
#include "tests/Screw/BoardFixture.h"

#include "Platform/Core/SharedAssets.h"
#include "Platform/Input/Camera.h"
#include "Platform/Input/Collider.h"
#include "Platform/Input/Input.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"

void BoardFixture::Play(std::vector<ScrewSpec> screws, int emptyScrewCount, bool started,
                        int settleFrames) {
    std::string error;
    auto assets = GameAssets::Load(std::string(THREADLOCK_SOURCE_DIR) + "/Assets", {}, error);
    ASSERT_TRUE(assets) << error;
    LevelDataSo level;
    level.name = "TestLevel";
    for (size_t i = 0; i < screws.size(); ++i) {
        SingleScrewData d;
        d.id = static_cast<int>(i);
        d.maxCapacity = screws[i].capacity;
        d.nutLevelList = std::vector<int32_t>(screws[i].nuts.begin(), screws[i].nuts.end());
        // Five screws to a row, 1 apart in x from -2 and 1.6 apart in z: screw 7 lands at x = 0, z
        // = -0.8.
        d.screwPosition = {-2.0f + static_cast<float>(i % 5), 0,
                           static_cast<float>(i / 5) * -1.6f + 0.8f};
        level.screwControllerData.allScrewDataList.push_back(d);
    }
    level.screwControllerData.emptyScrewCount = emptyScrewCount;
    // The same board fills both lists, so the game gets it whichever list it picks from.
    assets->pack.levelDatas = {level};
    assets->pack.secondaryLevelDatas = {level};
    content = RegisterGameScenes(engine, std::move(assets));
    engine.Boot(1);
    engine.RunFrames(settleFrames);  // selected in frame 2; by default every nut has landed
    if (started) StartLevel();
}

void BoardFixture::StartLevel() {
    SharedAssets::Get<LevelEventSo>().InvokeOnLevelStarted();
    engine.RunFrame();
}

SingleScrew* BoardFixture::Screw(int id) const {
    for (SingleScrew* s : ScrewController::Instance->allScrewList)
        if (s->Id() == id) return s;
    // Stack and Press use the result without a check, so they need an id that is on the board.
    return nullptr;
}

std::vector<int> BoardFixture::Stack(int id) const {
    std::vector<int> out;
    for (SingleNut* n : Screw(id)->Nuts()) out.push_back(n->Level());
    return out;
}

void BoardFixture::Press(int id) {
    auto* collider = Screw(id)->GetComponent<Collider>();
    Vector3 p = Camera::main()->WorldToScreenPoint(collider->WorldCenter());
    Input::InjectPress({p.x, p.y});
    engine.RunFrame();
}

void BoardFixture::PressEmptySpace() {
    Input::InjectPress({5, 5});
    engine.RunFrame();
}
