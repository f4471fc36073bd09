// The draw list through the game's own life, headless: at every point it holds exactly what a
// plain search of the world finds drawable, in the order the components were made.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/Core/World.h"
#include "Platform/Input/Camera.h"
#include "Platform/Input/Collider.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/DrawList.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/ParticleSystem.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Scenes/GameScenes.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"

namespace {
// What the renderer drew before it had a list: every live, enabled T on an active object.
template <class T>
std::vector<T*> Search() {
    std::vector<T*> found;
    for (GameObject* obj : World::AllObjects()) {
        if (!obj->ActiveInHierarchy()) continue;
        for (const auto& c : obj->Components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled() && !t->IsDestroyed())
                found.push_back(t);
    }
    std::sort(found.begin(), found.end(),
              [](const T* a, const T* b) { return a->DrawOrder() < b->DrawOrder(); });
    return found;
}

void ExpectListMatchesSearch(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(DrawList::Meshes(), Search<MeshRenderer>());
    EXPECT_EQ(DrawList::Effects(), Search<ParticleSystem>());
}

void Press(SingleScrew* screw) {
    const Vector3 p =
        Camera::main()->WorldToScreenPoint(screw->GetComponent<Collider>()->WorldCenter());
    Input::InjectPress({p.x, p.y});
}
}  // namespace

TEST(DrawList, HoldsWhatTheWorldDrawsThroughScenesMovesAndSwitches) {
    Engine engine;
    std::string error;
    auto assets = GameAssets::Load(THREADLOCK_SOURCE_DIR "/Assets", "", error);
    ASSERT_TRUE(assets) << error;
    PlayerPrefs::SetInt("Level", 10);
    auto content = RegisterGameScenes(engine, std::move(assets));
    engine.Boot(0);
    ExpectListMatchesSearch("the start scene");
    engine.RunUntil(5.0);
    ASSERT_NE(ScrewController::Instance, nullptr);
    ASSERT_GT(DrawList::Meshes().size(), 20u);
    ExpectListMatchesSearch("the level scene");

    // Nuts lifted and moved between screws (whatever the moves do to the board).
    auto& screws = ScrewController::Instance->allScrewList;
    for (size_t i = 0; i + 1 < screws.size() && i < 6; ++i) {
        Press(screws[i]);
        engine.RunFrames(20);
        Press(screws[i + 1]);
        engine.RunFrames(60);
        ExpectListMatchesSearch("after a move");
    }

    GameObject* board = World::Find("Board");
    ASSERT_NE(board, nullptr);
    board->SetActive(false);
    ExpectListMatchesSearch("the board switched off");
    board->SetActive(true);
    ExpectListMatchesSearch("the board switched on");

    World::LoadScene(1);
    engine.RunFrames(2);
    ExpectListMatchesSearch("the level scene loaded again");
}

// The lists belong to the run: one ended mid-level hands nothing on to the next, and a run
// draws in the same order whatever ran before it in the process.
TEST(DrawList, EachRunStartsWithEmptyListsAndItsOwnOrder) {
    auto drawOrders = [] {
        Engine engine;
        EXPECT_TRUE(DrawList::Meshes().empty());
        EXPECT_TRUE(DrawList::Effects().empty());
        std::string error;
        auto assets = GameAssets::Load(THREADLOCK_SOURCE_DIR "/Assets", "", error);
        EXPECT_TRUE(assets) << error;
        PlayerPrefs::SetInt("Level", 10);
        auto content = RegisterGameScenes(engine, std::move(assets));
        engine.Boot(0);
        engine.RunUntil(5.0);
        ExpectListMatchesSearch("the level scene");
        std::vector<uint64_t> orders;
        for (const MeshRenderer* r : DrawList::Meshes()) orders.push_back(r->DrawOrder());
        return orders;
    };
    const std::vector<uint64_t> first = drawOrders();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(drawOrders(), first);
}
