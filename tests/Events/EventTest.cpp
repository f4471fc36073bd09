/*
 * Checks how event channels deliver: in which order, what happens when a subscriber unsubscribes,
 * raises or throws during a raise, and what the trace records. Tests subscribe Listener objects to
 * the shared level channel, raise events through its Invoke methods and compare the journal text.
 * A subscription pairs a method, given as a template argument, with an object pointer, so
 * listeners must outlive any raise that reaches them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Platform/App/Engine.h"
#include "Platform/App/TraceRecorder.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SharedAssets.h"
#include "Scripts/Data/AdEventSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/UIEventSo.h"
#include "tests/Support/Recorder.h"

namespace {

// A subscriber that notes each call and can be told to do things during a raise.
struct Listener {
    std::string name;
    Journal* j;
    // Needed only when toUnsubscribe or raiseInner is set, since nothing else in the listener uses
    // it.
    LevelEventSo* channel = nullptr;
    Listener* toUnsubscribe = nullptr;
    bool raiseInner = false;
    bool fail = false;

    // Writes its line first, so the journal shows the call even when it goes on to unsubscribe,
    // raise or throw.
    void OnCompleted(int reward) {
        j->Add(name + ":" + std::to_string(reward));
        if (toUnsubscribe)
            channel->OnLevelCompleted.Unsubscribe<&Listener::OnCompleted>(toUnsubscribe);
        if (raiseInner) channel->InvokeOnLevelFailed();
        if (fail) throw std::runtime_error("handler failed");
    }
    void OnFailed() { j->Add(name + ":failed"); }
};

// Members are built in the order written: the journal and engine exist before the channel is
// fetched, and both listeners then take pointers to the journal and channel.
class Channels : public ::testing::Test {
protected:
    Journal j;
    Engine engine;
    LevelEventSo& level = SharedAssets::Get<LevelEventSo>();
    Listener a{"a", &j, &level}, b{"b", &j, &level};
};

}  // namespace

TEST_F(Channels, DeliveryIsInSubscriptionOrderAndRepeatsAreNotMerged) {
    // b goes first on purpose, so delivery order can't be mistaken for the order in which the
    // listeners were declared.
    level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&b);
    level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&a);
    level.InvokeOnLevelCompleted(5);
    level.InvokeOnLevelCompleted(6);
    EXPECT_EQ(j.Joined(), "b:5 a:5 b:6 a:6");
}

TEST_F(Channels, RaisingWithoutSubscribersDoesNothing) {
    LogRecorder log;
    SharedAssets::Get<AdEventSo>().InvokeRewardedAdShowed();
    SharedAssets::Get<UIEventSo>().InvokeTapToStartClicked();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(j.lines.empty());
}

TEST_F(Channels, UnsubscribeMatchesByContentAndRemovesTheLastOccurrence) {
    level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&a);
    level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&b);
    level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&a);
    // Same type and method as the others but a different object, so a match has to compare the
    // object too.
    Listener stranger{"s", &j};
    level.OnLevelCompleted.Unsubscribe<&Listener::OnCompleted>(&stranger);  // never subscribed
    // a is subscribed to the other event only; removing it here must leave the completed list at
    // three.
    level.OnLevelFailed.Unsubscribe<&Listener::OnFailed>(&a);
    EXPECT_EQ(level.OnLevelCompleted.SubscriberCount(), 3);
    level.InvokeOnLevelCompleted(1);
    EXPECT_EQ(j.Joined(), "a:1 b:1 a:1");
    j.lines.clear();
    level.OnLevelCompleted.Unsubscribe<&Listener::OnCompleted>(&a);  // the later a goes
    level.InvokeOnLevelCompleted(2);
    // Had the first a been removed instead, this would read "b:2 a:2".
    EXPECT_EQ(j.Joined(), "a:2 b:2");
    level.OnLevelCompleted.Unsubscribe<&Listener::OnCompleted>(&a);
    level.OnLevelCompleted.Unsubscribe<&Listener::OnCompleted>(&b);
    EXPECT_EQ(level.OnLevelCompleted.SubscriberCount(), 0);
}

TEST_F(Channels, AnUnsubscribeDuringARaiseTakesEffectFromTheNextRaise) {
    a.toUnsubscribe = &b;
    level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&a);
    level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&b);
    level.InvokeOnLevelCompleted(1);
    a.toUnsubscribe = nullptr;
    level.InvokeOnLevelCompleted(2);
    // b is removed while the first raise is running and still gets that one; the second raise
    // reaches only a.
    EXPECT_EQ(j.Joined(), "a:1 b:1 a:2");
}

TEST_F(Channels, AnInnerRaiseRunsToItsEndBeforeTheOuterGoesOn) {
    a.raiseInner = true;
    level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&a);
    level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&b);
    level.OnLevelFailed.Subscribe<&Listener::OnFailed>(&a);
    level.OnLevelFailed.Subscribe<&Listener::OnFailed>(&b);
    level.InvokeOnLevelCompleted(3);
    // a writes its line and raises the failed event, which reaches both listeners before b
    // receives the 3.
    EXPECT_EQ(j.Joined(), "a:3 a:failed b:failed b:3");
}

TEST_F(Channels, AFailingSubscriberStopsTheRaiseAndTheFailureReachesTheRaiser) {
    a.fail = true;
    level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&a);
    level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&b);
    EXPECT_THROW(level.InvokeOnLevelCompleted(4), std::runtime_error);
    // b comes after the throwing subscriber and is never called for this raise.
    EXPECT_EQ(j.Joined(), "a:4");
    // The channel is still sound afterwards.
    a.fail = false;
    level.InvokeOnLevelCompleted(5);
    EXPECT_EQ(j.Joined(), "a:4 a:5 b:5");
}

TEST_F(Channels, OneSharedInstancePerChannelForTheRun) {
    EXPECT_EQ(&SharedAssets::Get<LevelEventSo>(), &level);
    // OnFailed takes no arguments, so it fits this event as well; "a:failed" below therefore
    // stands for a level start.
    level.OnLevelStarted.Subscribe<&Listener::OnFailed>(&a);
    engine.RunFrames(3);
    World::LoadScene(0);  // scene loads don't touch the channels
    engine.RunFrame();
    level.InvokeOnLevelStarted();
    EXPECT_EQ(j.Joined(), "a:failed");
}

TEST_F(Channels, EveryRaiseIsTracedBeforeItsSubscribersRun) {
    TraceRecorder trace;
    trace.OpenInMemory();
    // This handler writes to the log, which is traced too. Its line would come before the event's
    // if the event were traced after its subscribers ran.
    struct Logger {
        void OnCompleted(int) { Log::Info("handler ran"); }
    } logger;
    level.OnLevelCompleted.Subscribe<&Logger::OnCompleted>(&logger);
    // One frame sets the stamps expected below: frame 1 and a time of 1/60 s.
    engine.RunFrame();
    level.InvokeOnLevelCompleted(42);
    SharedAssets::Get<UIEventSo>().InvokeNextLevelButtonClicked();
    Log::Error("bad thing");
    // The UI event has no subscriber in this test and is traced all the same. It carries no value,
    // so its line has no payload field.
    EXPECT_EQ(trace.Text(),
              "{\"t\":0.016666667,\"frame\":1,\"kind\":\"event\",\"channel\":\"LevelEventSo\","
              "\"event\":\"OnLevelCompleted\",\"payload\":42}\n"
              "{\"t\":0.016666667,\"frame\":1,\"kind\":\"log\",\"level\":\"info\",\"text\":"
              "\"handler ran\"}\n"
              "{\"t\":0.016666667,\"frame\":1,\"kind\":\"event\",\"channel\":\"UIEventSo\","
              "\"event\":\"OnNextLevelButtonClicked\"}\n"
              "{\"t\":0.016666667,\"frame\":1,\"kind\":\"log\",\"level\":\"error\",\"text\":\"bad "
              "thing\"}\n");
}
