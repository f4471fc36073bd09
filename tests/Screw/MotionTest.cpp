#include <map>

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Services/Haptics.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/Screw/SingleScrew.h"
#include "tests/Screw/BoardFixture.h"

constexpr int B = 0;

namespace {
std::map<std::string, int> g_sounds;
void CountSound(const AudioClip& clip) {
    ++g_sounds[clip.name];
}

struct CompletionFrame {
    int64_t frame = -1;
    void OnScrewCompleted(SingleScrew*) { frame = Time::frameCount(); }
};
}  // namespace

TEST_F(BoardFixture, AThreeNutMoveStaggersLandsPunchesAndThenCompletes) {
    Play({{{B, B, B}}, {{}, 3}});
    CompletionFrame done;
    const Subscription heard =
        SharedAssets::Get<ScrewEventSo>()
            .OnScrewCompleted.Subscribe<&CompletionFrame::OnScrewCompleted>(&done);
    std::vector<SingleNut*> nuts =
        Screw(0)->Nuts();  // bottom first: nuts[2] is lifted and goes first
    Press(0);
    Frames(20);  // the lifted nut has settled into its hover
    std::vector<Vector3> before;
    for (SingleNut* n : nuts) before.push_back(n->transform().Position());

    int vibrations = Haptics::VibrationCount();
    Press(1);
    const int64_t tap = Time::frameCount();
    // One press haptic plus a settle for the lifted nut and a lift and a settle for each other.
    EXPECT_EQ(Haptics::VibrationCount() - vibrations, 1 + 1 + 2 * 2);
    auto moved = [&](int i) {
        return !Math::Approximately(nuts[static_cast<size_t>(i)]->transform().Position(),
                                    before[static_cast<size_t>(i)], 1e-5f);
    };
    Frames(1);
    EXPECT_TRUE(moved(2));  // the first nut goes at once, straight from its hover
    Frames(2);              // 0.05 s after the tap
    EXPECT_FALSE(moved(1));
    Frames(2);
    EXPECT_TRUE(moved(1));
    EXPECT_FALSE(moved(0));
    Frames(4);  // 0.15 s
    EXPECT_TRUE(moved(0));

    // The last nut settles 0.70 s after the tap; the punches end 0.5 s later and only then is
    // the screw judged complete.
    while (done.frame < 0 && Time::frameCount() < tap + 200) Frames(1);
    EXPECT_EQ(done.frame, tap + 42 + 30);
    for (SingleNut* n : nuts)
        EXPECT_TRUE(Math::Approximately(n->transform().LocalScale(), {1, 1, 1}));
    EXPECT_TRUE(Screw(1)->IsCompleted());
}

TEST_F(BoardFixture, SelectionAndSettleSoundsPlayOncePerTurn) {
    Play({{{B}}, {{}}});
    g_sounds.clear();
    AudioBackend::SetPlayListener(&CountSound);
    Press(0);
    Frames(30);
    EXPECT_EQ(g_sounds["pickNutSound"],
              content->assets->nutAnimationSo.initPositionRotationLoopCount);
    Press(0);
    Frames(30);
    EXPECT_EQ(g_sounds["placeNutSound"],
              content->assets->nutAnimationSo.initPositionRotationLoopCount);
    AudioBackend::SetPlayListener(nullptr);
}

TEST_F(BoardFixture, TheFirstBuildPlacesEveryNutInItsSlotAtFullSize) {
    Play({{{B, B, B}}, {{B}}});
    for (int id : {0, 1}) {
        SingleScrew* s = Screw(id);
        for (size_t i = 0; i < s->Nuts().size(); ++i) {
            Vector3 slot =
                s->nutStartPoint->Position() + Vector3(0, s->nutOffset * static_cast<float>(i), 0);
            EXPECT_TRUE(Math::Approximately(s->Nuts()[i]->transform().Position(), slot, 1e-4f));
            EXPECT_TRUE(
                Math::Approximately(s->Nuts()[i]->transform().LocalScale(), {1, 1, 1}, 1e-5f));
        }
    }
}
