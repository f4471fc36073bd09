// A press picks the screw the player sees under the finger. On shipped boards of two and
// three rows, on a tall phone and a taller one, every screw is picked at the centre of each
// of its nuts as the camera shows them, a lifted nut picks its own screw, and no screw is
// much harder to hit than the others.
#include <algorithm>
#include <map>
#include <string>

#include "Platform/Core/Screen.h"
#include "Platform/Input/Camera.h"
#include "Scenes/GameAssets.h"
#include "Scripts/Managers/ClickManager.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "tests/Flow/GameFixture.h"

namespace {

struct TapMapCase {
    int level;  // stored level number of the shipped pack
    int width, height;
};

LevelDataSo Shipped(int level) {
    std::string error;
    auto assets = GameAssets::Load(std::string(THREADLOCK_SOURCE_DIR) + "/Assets", {}, error);
    EXPECT_TRUE(assets) << error;
    if (!assets || static_cast<size_t>(level) >= assets->pack.levelDatas.size()) return {};
    return assets->pack.levelDatas[static_cast<size_t>(level)];
}

class TapMap : public GameFixture, public ::testing::WithParamInterface<TapMapCase> {
public:
    ClickManager* clicks = nullptr;

    int PickedAt(const Vector3& world) const {
        const Vector3 p = Camera::main()->WorldToScreenPoint(world);
        const SingleScrew* s = clicks->CheckForScrew({p.x, p.y});
        return s ? s->Id() : -1;
    }
};

TEST_P(TapMap, EveryNutPicksItsScrewAndNoScrewIsHardToHit) {
    const TapMapCase c = GetParam();
    Screen::Set(c.width, c.height, 440);
    Boot({Shipped(c.level)});
    TapToStart();
    clicks = Find<ClickManager>();
    ASSERT_NE(clicks, nullptr);
    const auto& screws = ScrewController::Instance->allScrewList;
    ASSERT_GE(screws.size(), 8u);

    // The centre of every nut, as the camera shows it.
    for (const SingleScrew* screw : screws)
        for (const SingleNut* nut : screw->Nuts())
            EXPECT_EQ(PickedAt(nut->transform().Position()), screw->Id())
                << "a nut of screw " << screw->Id() << " at height "
                << nut->transform().Position().y;

    // The area each screw takes presses in, sampled every 6 pixels.
    std::map<int, int> area;
    for (int y = 0; y < c.height; y += 6)
        for (int x = 0; x < c.width; x += 6)
            if (const SingleScrew* s = clicks->CheckForScrew({x + 0.5f, y + 0.5f})) ++area[s->Id()];
    std::vector<int> sizes;
    for (const SingleScrew* screw : screws) sizes.push_back(area[screw->Id()]);
    std::vector<int> sorted = sizes;
    std::sort(sorted.begin(), sorted.end());
    const int median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < screws.size(); ++i)
        EXPECT_GE(2 * sizes[i], median) << "screw " << screws[i]->Id() << " takes presses on "
                                        << sizes[i] << " samples, the median screw on " << median;

    // A nut lifted in the front row hangs over the row behind: a press on it is its screw's.
    const SingleScrew* front = *std::min_element(
        screws.begin(), screws.end(), [](const SingleScrew* a, const SingleScrew* b) {
            return a->Nuts().size() > b->Nuts().size() ||
                   (a->Nuts().size() == b->Nuts().size() &&
                    a->transform().Position().z < b->transform().Position().z);
        });
    PressScrew(front->Id());
    ASSERT_EQ(clicks->SelectedScrew(), front);
    Seconds(0.5);
    EXPECT_EQ(PickedAt(front->SelectedNut()->transform().Position()), front->Id());
}

// Stored level 177 is the "Level 178" the player sees: three rows of four. Stored level 178
// has two rows of five, five nuts to a screw.
INSTANTIATE_TEST_SUITE_P(ShippedBoards, TapMap,
                         ::testing::Values(TapMapCase{177, 1080, 1920}, TapMapCase{177, 1080, 2340},
                                           TapMapCase{178, 1080, 1920}),
                         [](const auto& info) {
                             const TapMapCase& c = info.param;
                             return "Level" + std::to_string(c.level) + "At" +
                                    std::to_string(c.width) + "x" + std::to_string(c.height);
                         });

}  // namespace
