/*
 * Plays whole sequences and chains of tweens frame by frame and checks the frame of each callback
 * and the values left behind. WinScreenChain links tweens through their completions, so each step
 * starts on a frame boundary, while Meter puts its legs into one looping Sequence with a common
 * playhead. The tests make their tweens in frame 1 after a single RunFrame, which is why many
 * notes subtract one from the frame count. At 60 frames a second 0.25 s is 15 frames, and the
 * expected texts are sums of such steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/App/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Tasks/Task.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UITweens.h"
#include "tests/Support/Recorder.h"

namespace {

// The win screen's opening: every step starts in the completion of the one before.
struct WinScreenChain {
    // The caller fills in the pointers before OnLevelCompleted. The callbacks capture this, so the
    // struct must stay at its address for as long as steps are still to run.
    Journal* journal = nullptr;
    int64_t completedFrame = 0;
    CanvasGroup* canvasGroup = nullptr;
    CanvasGroup* textCanvasGroup = nullptr;
    GameObject* reward = nullptr;
    GameObject* rewardSystem = nullptr;
    GameObject* rewardedButton = nullptr;
    GameObject* standardButton = nullptr;
    std::string rewardText;

    // Writes frames since the level completed rather than absolute ones, so the expected text does
    // not depend on when the level ended.
    void Note(const char* step) {
        journal->Add(std::string(step) + "@" + std::to_string(Time::frameCount() - completedFrame));
    }
    Tween ScaleUp(GameObject* obj) {
        return Tweens::Scale(obj->transform, {1, 1, 1}, 0.25f).SetEase(Ease::Linear);
    }

    void OnLevelCompleted(int rewardCount) {
        completedFrame = Time::frameCount();
        // The last argument selects unscaled time: the opening comes 90 frames later at time scale
        // 2 as well. rewardCount is captured by value because this function has returned long
        // before the call.
        Tweens::DelayedCall(
            1.5f, [this, rewardCount] { OpenScreen(rewardCount); }, true);
    }
    void OpenScreen(int rewardCount) {
        Note("open");
        // The tweens below give only end values and take their start from the target, so
        // everything has to be hidden before the first of them plays.
        canvasGroup->alpha = textCanvasGroup->alpha = 0;
        for (GameObject* obj : {reward, rewardSystem, rewardedButton, standardButton})
            obj->transform.SetLocalScale({0, 0, 0});
        rewardText = "0";
        // Each completion makes the next tween, which first advances in the following frame. A
        // part of a frame left over at the end of a step is therefore not carried into the next
        // one.
        Tweens::Fade(*canvasGroup, 1, 0.3f).SetEase(Ease::Linear).OnComplete([this, rewardCount] {
            Note("text");
            Tweens::Fade(*textCanvasGroup, 1, 0.35f)
                .SetEase(Ease::Linear)
                .OnComplete([this, rewardCount] {
                    Note("reward");
                    ScaleUp(reward).OnComplete([this, rewardCount] {
                        Note("meter");
                        ScaleUp(rewardSystem).OnComplete([this, rewardCount] {
                            Note("count");
                            // No ease is set here, so the count runs on the default curve; the
                            // other steps ask for Linear.
                            Tweens::Value(0, static_cast<float>(rewardCount), 0.25f,
                                          [this](float v) {
                                              // Rounding down keeps the full reward from showing
                                              // before the count has reached it.
                                              rewardText =
                                                  "+" +
                                                  std::to_string(static_cast<int>(std::floor(v)));
                                          })
                                .OnComplete([this] {
                                    Note("rewarded");
                                    ScaleUp(rewardedButton).OnComplete([this] {
                                        Note("standard");
                                        // The delay counts in game time like the tween: 60 + 15
                                        // frames, from 189 to 264, at time scale 1.
                                        ScaleUp(standardButton).SetDelay(1).OnComplete([this] {
                                            Note("grown");
                                        });
                                    });
                                });
                        });
                    });
                });
        });
    }
};

// The reward meter: fourteen legs out to stop 7 and back, looping without end.
struct Meter {
    RectTransform* arrow = nullptr;
    // Read while the sequence is being built; changing a stop afterwards does not move legs
    // already made.
    float points[8] = {0, 10, 20, 30, 40, 50, 60, 70};
    int curMultiplier = 2;
    bool images[7] = {true, false, false, false, false, false, false};
    struct Leg {
        // stop indexes points; off and on index images, the one to put out and the one to light
        // when the leg ends.
        int stop, multiplier, off, on;  // multiplier 0: unchanged; -1: no image
    };
    // The fourth leg, {4, 5, 3, 4}, moves to points[4] = 40, then sets the multiplier to 5 and
    // passes the light from image 3 to image 4. The leg that reaches stop 7 changes the multiplier
    // alone.
    static constexpr Leg legs[14] = {{1, 2, 0, 1}, {2, 3, 1, 2}, {3, 4, 2, 3},   {4, 5, 3, 4},
                                     {5, 4, 4, 5}, {6, 3, 5, 6}, {7, 2, -1, -1}, {6, 3, 6, 5},
                                     {5, 4, 5, 4}, {4, 5, 4, 3}, {3, 4, 3, 2},   {2, 3, 2, 1},
                                     {1, 2, 1, 0}, {0, 0, 1, 0}};

    Sequence ArrowMovementSequence() {
        Sequence seq = Tweens::NewSequence();
        for (const Leg& leg : legs)
            seq.Append(Tweens::AnchorPosX(*arrow, points[leg.stop], 0.25f)
                           .SetEase(Ease::Linear)
                           .OnComplete([this, leg] {
                               if (leg.multiplier) curMultiplier = leg.multiplier;
                               if (leg.off >= 0) images[leg.off] = false;
                               if (leg.on >= 0) images[leg.on] = true;
                           }));
        return seq.SetLoops(Tween::Endless, LoopType::Restart);
    }
};

// Takes the handle by value, so the coroutine keeps its own copy while it waits.
Task AwaitSequence(Sequence s, Journal& j) {
    co_await s;
    j.Add("resumed@" + std::to_string(Time::frameCount()));
}

}  // namespace

TEST(Sequence, WinScreenChainStartsEachStepAsTheOneBeforeEnds) {
    // Frames after the level completed at which each step starts; the opening waits 1.5 s of
    // unscaled time, the rest runs on game time.
    struct Case {
        float timeScale;
        const char* expected;
    } cases[] = {
        {1.0f,
         "open@90 text@108 reward@129 meter@144 count@159 rewarded@174 standard@189 grown@264"},
        {2.0f,
         "open@90 text@99 reward@110 meter@118 count@126 rewarded@134 standard@142 grown@180"},
    };
    // At scale 2 the 0.35 s fade needs 10.5 frames and takes 11, from 99 to 110. The 0.25 s steps
    // need 7.5 and take 8, and the delayed last one 37.5 and takes 38.
    for (const Case& c : cases) {
        Journal j;
        Engine engine;
        engine.RunFrame();
        Time::SetTimeScale(c.timeScale);
        GameObject* screen = GameObject::Create("screen");
        WinScreenChain chain;
        chain.journal = &j;
        chain.canvasGroup = screen->AddComponent<CanvasGroup>();
        chain.textCanvasGroup =
            GameObject::Create("text", &screen->transform)->AddComponent<CanvasGroup>();
        chain.reward = GameObject::Create("reward");
        chain.rewardSystem = GameObject::Create("meter");
        chain.rewardedButton = GameObject::Create("rewarded");
        chain.standardButton = GameObject::Create("standard");
        chain.OnLevelCompleted(500);
        // Beyond the latest expected step at 264, so the final text and scale are settled.
        engine.RunFrames(300);
        EXPECT_EQ(j.Joined(), c.expected) << "time scale " << c.timeScale;
        EXPECT_EQ(chain.rewardText, "+500");
        EXPECT_EQ(chain.standardButton->transform.LocalScale(), Vector3(1, 1, 1));
    }
}

TEST(Sequence, WinScreenCountUpUsesTheDefaultOutQuad) {
    Journal j;
    Engine engine;
    engine.RunFrame();
    GameObject* screen = GameObject::Create("screen");
    WinScreenChain chain;
    chain.journal = &j;
    chain.canvasGroup = screen->AddComponent<CanvasGroup>();
    chain.textCanvasGroup = screen->AddComponent<CanvasGroup>();
    // One object stands in for all four parts. Scaling something already at full size takes just
    // as long, so the count still begins at 159.
    chain.reward = chain.rewardSystem = chain.rewardedButton = chain.standardButton =
        GameObject::Create("parts");
    chain.OnLevelCompleted(500);
    engine.RunFrames(159 + 8);  // 8 frames into the 0.25 s count
    // 500 * OutQuad(8 / 15) = 391.1; linear would show +266.
    EXPECT_EQ(chain.rewardText, "+391");
}

TEST(Sequence, RewardMeterLegsSetTheMultiplierAsEachEndsAndLoopFromWhereTheyStarted) {
    Engine engine;
    engine.RunFrame();
    auto* arrow = GameObject::Create("arrow")->AddComponent<RectTransform>();
    arrow->anchoredPosition = {-3, 5};  // not on stop 0: each loop starts from here again
    Meter meter;
    meter.arrow = arrow;
    Sequence seq = meter.ArrowMovementSequence();
    // The length of one pass, 14 legs of 0.25 s, although the loops are endless.
    EXPECT_FLOAT_EQ(seq.DurationSeconds(), 3.5f);
    // The argument is frames since the sequence was made, not frames to add: after runTo(10),
    // runTo(50) runs 40 more. Calls must go upwards.
    auto runTo = [&](int frame) {
        engine.RunFrames(frame - static_cast<int>(Time::frameCount() - 1));
    };

    runTo(10);  // first leg of the first loop
    EXPECT_EQ(meter.curMultiplier, 2);
    runTo(50);  // stop 3 to stop 4 on the way out
    // 50 frames are 0.83 s, so three legs have ended and the fourth is under way.
    EXPECT_EQ(meter.curMultiplier, 4);
    EXPECT_TRUE(meter.images[3]);
    runTo(59);
    EXPECT_LT(arrow->anchoredPosition.x, 40.0f);
    runTo(60);  // 1 s: stop 4 reached (and the next leg a few nanoseconds on)
    EXPECT_NEAR(arrow->anchoredPosition.x, 40.0f, 1e-4f);
    EXPECT_EQ(meter.curMultiplier, 5);
    runTo(110);  // stop 7 back to stop 6
    // Seven legs ended at frame 105. The last one left the images alone, so image 6 is still lit
    // from the leg before.
    EXPECT_EQ(meter.curMultiplier, 2);
    EXPECT_TRUE(meter.images[6]);
    runTo(210);  // 3.5 s: leg 14 done, and the second loop has begun from the found position
    EXPECT_TRUE(meter.images[0]);
    EXPECT_FALSE(meter.images[1]);
    EXPECT_NEAR(arrow->anchoredPosition.x, -3.0f, 1e-3f);
    EXPECT_EQ(arrow->anchoredPosition.y, 5.0f);
    // The first leg of the second loop runs from -3 to stop 1 in 15 frames.
    runTo(225);
    EXPECT_NEAR(arrow->anchoredPosition.x, 10.0f, 1e-4f);
    runTo(365);  // second loop, stop 4 back to stop 3
    // 155 frames into the second loop, ten legs have ended; the tenth sets 5 and lights image 3.
    EXPECT_EQ(meter.curMultiplier, 5);
    EXPECT_TRUE(meter.images[3]);
    const float x = arrow->anchoredPosition.x;
    seq.Kill();  // the rewarded press: frozen where it stands
    runTo(420);
    EXPECT_EQ(arrow->anchoredPosition.x, x);
    EXPECT_EQ(meter.curMultiplier, 5);
}

TEST(Sequence, NutAppearJoinsALoopedTurnWithPrependedWaitAndSound) {
    // Scale S, then move M together with the turn: (wait 2S/3, sound, turn R) looped L times.
    const float S = 0.3f, M = 0.25f, R = 0.2f;
    const int L = 2;
    Journal j;
    Engine engine;
    engine.RunFrame();
    GameObject* nut = GameObject::Create("nut");
    nut->transform.SetPosition({0, 5, 0});
    nut->transform.SetLocalScale({0, 0, 0});
    Sequence turn =
        Tweens::NewSequence()
            .Append(Tweens::LocalRotate(nut->transform, {0, -360, 0}, R, RotateMode::Beyond360)
                        .SetEase(Ease::Linear))
            .PrependCallback([&j] { j.Add("sound@" + std::to_string(Time::frameCount() - 1)); });
    // Prepended after the sound, the wait goes in front of it, which gives wait 0.2 s, sound, turn
    // 0.2 s. One loop lasts 0.4 s.
    turn.PrependInterval(S * 2 / 3).SetLoops(L, LoopType::Restart);
    Sequence appear = Tweens::NewSequence()
                          .Append(Tweens::Scale(nut->transform, {1, 1, 1}, S).SetEase(Ease::Linear))
                          .Append(Tweens::Move(nut->transform, {0, 1, 0}, M).SetEase(Ease::Linear))
                          .Join(turn);
    // Join starts the turn together with the move at 0.3 s, and both of its loops count: 0.3 +
    // max(0.25, 0.8).
    EXPECT_FLOAT_EQ(appear.DurationSeconds(), 1.1f);  // S + max(M, L * (2S/3 + R))
    Tasks::StartFree(AwaitSequence(appear, j));
    engine.RunFrames(18);  // 0.3 s: grown
    EXPECT_EQ(nut->transform.LocalScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(nut->transform.Position().y, 5.0f, 1e-5f);  // the move has only just begun
    engine.RunFrames(18);  // 0.6 s: half way through the first turn
    // The turn began at 0.5 s, after the wait, so 0.1 of its 0.2 s has passed: -180 degrees, read
    // back as 180.
    EXPECT_NEAR(nut->transform.LocalEulerAngles().y, 180.0f, 1e-2f);
    engine.RunFrames(12);  // 0.8 s: the second loop waits, back at its start angle
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::fabs(glm::dot(nut->transform.LocalRotation(), Quaternion(1, 0, 0, 0))), 1.0f,
                1e-5f);
    EXPECT_EQ(nut->transform.Position(), Vector3(0, 1, 0));
    engine.RunFrames(30);
    // The sounds count from frame 1: 0.5 s and 0.9 s. The awaiter notes the absolute frame, and
    // since tasks step before tweens it sees the end at frame 67 one frame later.
    EXPECT_EQ(j.Joined(), "sound@30 sound@54 resumed@68");  // done in frame 67
    EXPECT_FALSE(appear.IsActive());
}

TEST(Sequence, CallbacksFireWhenThePlayheadPassesThemInEitherDirection) {
    struct Case {
        LoopType type;
        const char* expected;
    } cases[] = {
        // c0 notes b's value: a Restart loop puts b back to its start before b's turn comes.
        {LoopType::Restart, "c0(b=-1)@6 a@15 c1@15 b@30 c0(b=0)@36 a@45 c1@45 b@60 seq@60"},
        {LoopType::Yoyo, "c0(b=-1)@6 a@15 c1@15 b@30 c1@45 c0(b=0)@54 seq@60"},
    };
    for (const Case& c : cases) {
        Journal j;
        Engine engine;
        engine.RunFrame();
        // Returns a callback that owns a copy of the name pointer and subtracts the frame in which
        // the sequence was made.
        auto note = [&j](const char* what) {
            return [&j, what] {
                j.Add(std::string(what) + "@" + std::to_string(Time::frameCount() - 1));
            };
        };
        // -1 is a value the tweens never write, so c0 can show that b has not been touched yet.
        float a = -1, b = -1;
        Tweens::NewSequence()
            .Append(Tweens::Value(0, 1, 0.25f, [&a](float v) { a = v; }).OnComplete(note("a")))
            .AppendCallback(note("c1"))
            .Append(Tweens::Value(0, 1, 0.25f, [&b](float v) { b = v; }).OnComplete(note("b")))
            .InsertCallback(0.1f,
                            [&j, &b] {
                                // c0 sits at 0.1 s, frame 6. Going back through a 0.5 s loop, the
                                // playhead meets it at 0.9 s, frame 54. The completions of a and b
                                // do not fire on the way back.
                                j.Add("c0(b=" + std::to_string(static_cast<int>(b)) + ")@" +
                                      std::to_string(Time::frameCount() - 1));
                            })
            .SetLoops(2, c.type)
            .OnComplete(note("seq"));
        engine.RunFrames(100);
        EXPECT_EQ(j.Joined(), c.expected);
        // Two yoyo loops end where they began; a restart loop ends at the end value.
        const float end = c.type == LoopType::Yoyo ? 0.0f : 1.0f;
        EXPECT_EQ(a, end);
        EXPECT_EQ(b, end);
    }
}

TEST(Sequence, EndlessYoyoBounceStopsWhereItIsWhenKilled) {
    Engine engine;
    engine.RunFrame();
    GameObject* text = GameObject::Create("tap to start");
    Sequence bounce = Tweens::NewSequence().Append(
        Tweens::Scale(text->transform, {1.2f, 1.2f, 1.2f}, 0.25f).SetEase(Ease::Linear));
    bounce.SetLoops(Tween::Endless, LoopType::Yoyo);
    const float expected[] = {1.2f, 1.0f, 1.2f, 1.0f};
    for (float scale : expected) {
        engine.RunFrames(15);
        EXPECT_NEAR(text->transform.LocalScale().x, scale, 1e-5f);
    }
    // Stops part of the way up, near 1.09, so a jump to either end on Kill would show.
    engine.RunFrames(7);
    const Vector3 where = text->transform.LocalScale();
    bounce.Kill();
    engine.RunFrames(30);
    EXPECT_EQ(text->transform.LocalScale(), where);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Sequence, MisplacedItemsAreRefusedWithAnErrorAndChangeNothing) {
    LogRecorder log;
    Engine engine;
    engine.RunFrame();
    int done = 0;
    Tween running = Tweens::Value(0, 1, 0.25f, [](float) {}).OnComplete([&done] { ++done; });
    Tween member = Tweens::Value(0, 1, 0.25f, [](float) {});
    Sequence seq = Tweens::NewSequence().Append(member);
    // Both the free tween and the sequence with its member take their first step here, which is
    // what makes the placements below too late.
    engine.RunFrame();
    seq.Append(running);  // both have started
    EXPECT_TRUE(log.HasError("Tween: a sequence takes no more items once it has started"));
    Tweens::NewSequence().Append(running);
    EXPECT_TRUE(
        log.HasError("Tween: only a tween that has not started yet can be placed in a sequence"));
    member.Kill();
    EXPECT_TRUE(log.HasError(
        "Tween: a tween placed in a sequence is killed with its sequence; kill the sequence"));
    // The refused Kill must leave the member playing inside its sequence.
    EXPECT_TRUE(member.IsActive());
    // 21 frames altogether, past the 15 that both the free tween and the sequence need.
    engine.RunFrames(20);
    EXPECT_EQ(done, 1);  // it went on playing on its own
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(member.IsActive());
}
