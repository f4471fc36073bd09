#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/App/TraceRecorder.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Events/Event.h"
#include "Platform/UI/ClickEvent.h"
#include "tests/Support/Recorder.h"

namespace {

// Channels of the test's own, made the way the game makes its channels: an owner class that
// holds its events and raises them, one shared instance for the run.
class LevelChannel {
public:
    Event<LevelChannel, int> OnLevelCompleted{"LevelChannel", "OnLevelCompleted"};
    Event<LevelChannel> OnLevelFailed{"LevelChannel", "OnLevelFailed"};
    Event<LevelChannel> OnLevelStarted{"LevelChannel", "OnLevelStarted"};

    void InvokeOnLevelCompleted(int reward) { OnLevelCompleted.Raise(reward); }
    void InvokeOnLevelFailed() { OnLevelFailed.Raise(); }
    void InvokeOnLevelStarted() { OnLevelStarted.Raise(); }
};

class ButtonChannel {
public:
    Event<ButtonChannel> OnNextClicked{"ButtonChannel", "OnNextClicked"};
    Event<ButtonChannel> OnStartClicked{"ButtonChannel", "OnStartClicked"};

    void InvokeNextClicked() { OnNextClicked.Raise(); }
    void InvokeStartClicked() { OnStartClicked.Raise(); }
};

// A subscriber that notes each call and can be told to do things during a raise.
struct Listener {
    std::string name;
    Journal* j;
    LevelChannel* channel = nullptr;
    Subscription* toRemove = nullptr;
    bool raiseInner = false;
    bool fail = false;

    void OnCompleted(int reward) {
        j->Add(name + ":" + std::to_string(reward));
        if (toRemove) toRemove->Remove();
        if (raiseInner) channel->InvokeOnLevelFailed();
        if (fail) throw std::runtime_error("handler failed");
    }
    void OnFailed() { j->Add(name + ":failed"); }
};

class Channels : public ::testing::Test {
protected:
    Journal j;
    Engine engine;
    LevelChannel& level = SharedAssets::Get<LevelChannel>();
    Listener a{"a", &j, &level}, b{"b", &j, &level};
};

}  // namespace

TEST_F(Channels, DeliveryIsInSubscriptionOrderAndRepeatsAreNotMerged) {
    const Subscription first = level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&b);
    const Subscription second = level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&a);
    Subscription again = level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&b);
    level.InvokeOnLevelCompleted(5);
    EXPECT_EQ(j.Joined(), "b:5 a:5 b:5");
    j.lines.clear();
    // Each subscription is its own: ending the repeat leaves the first in its place.
    again.Remove();
    level.InvokeOnLevelCompleted(6);
    EXPECT_EQ(j.Joined(), "b:6 a:6");
}

TEST_F(Channels, RaisingWithoutSubscribersDoesNothing) {
    LogRecorder log;
    SharedAssets::Get<ButtonChannel>().InvokeStartClicked();
    SharedAssets::Get<ButtonChannel>().InvokeNextClicked();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(j.lines.empty());
}

// The handle is the subscription: it ends when the handle goes, is removed or is overwritten,
// moves with the handle, and a stale handle is harmless.
TEST_F(Channels, ASubscriptionLastsAsLongAsItsHandle) {
    std::optional<Subscription> scoped =
        level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&a);
    Subscription held = level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&b);
    EXPECT_TRUE(scoped->IsActive());
    EXPECT_EQ(level.OnLevelCompleted.SubscriberCount(), 2);
    scoped.reset();
    level.InvokeOnLevelCompleted(1);
    EXPECT_EQ(j.Joined(), "b:1");

    Subscription moved = std::move(held);
    EXPECT_FALSE(held.IsActive());
    held.Remove();  // moved from: nothing to end
    level.InvokeOnLevelCompleted(2);
    EXPECT_EQ(j.Joined(), "b:1 b:2");

    moved = level.OnLevelFailed.Subscribe<&Listener::OnFailed>(&a);  // the old one ends
    level.InvokeOnLevelCompleted(3);
    level.InvokeOnLevelFailed();
    EXPECT_EQ(j.Joined(), "b:1 b:2 a:failed");
    moved.Remove();
    moved.Remove();
    EXPECT_FALSE(moved.IsActive());
    EXPECT_EQ(level.OnLevelCompleted.SubscriberCount(), 0);
    EXPECT_EQ(level.OnLevelFailed.SubscriberCount(), 0);
}

TEST_F(Channels, AHandleThatOutlivesItsEventEndsNothing) {
    Subscription outlives;
    {
        ClickEvent clicks;  // a button's event, gone before the panel that listened to it
        outlives = clicks.Subscribe([&] { j.Add("click"); });
        EXPECT_TRUE(outlives.IsActive());
    }
    EXPECT_FALSE(outlives.IsActive());
    outlives.Remove();
    outlives = level.OnLevelFailed.Subscribe<&Listener::OnFailed>(&a);
    level.InvokeOnLevelFailed();
    EXPECT_EQ(j.Joined(), "a:failed");
}

TEST_F(Channels, ARemovalDuringARaiseTakesEffectFromTheNextRaise) {
    const Subscription first = level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&a);
    Subscription second = level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&b);
    a.toRemove = &second;
    level.InvokeOnLevelCompleted(1);
    a.toRemove = nullptr;
    level.InvokeOnLevelCompleted(2);
    EXPECT_EQ(j.Joined(), "a:1 b:1 a:2");
}

TEST_F(Channels, AnInnerRaiseRunsToItsEndBeforeTheOuterGoesOn) {
    a.raiseInner = true;
    std::vector<Subscription> heard;
    heard.push_back(level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&a));
    heard.push_back(level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&b));
    heard.push_back(level.OnLevelFailed.Subscribe<&Listener::OnFailed>(&a));
    heard.push_back(level.OnLevelFailed.Subscribe<&Listener::OnFailed>(&b));
    level.InvokeOnLevelCompleted(3);
    EXPECT_EQ(j.Joined(), "a:3 a:failed b:failed b:3");
}

TEST_F(Channels, AFailingSubscriberStopsTheRaiseAndTheFailureReachesTheRaiser) {
    a.fail = true;
    const Subscription first = level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&a);
    const Subscription second = level.OnLevelCompleted.Subscribe<&Listener::OnCompleted>(&b);
    EXPECT_THROW(level.InvokeOnLevelCompleted(4), std::runtime_error);
    EXPECT_EQ(j.Joined(), "a:4");
    // The channel is still sound afterwards.
    a.fail = false;
    level.InvokeOnLevelCompleted(5);
    EXPECT_EQ(j.Joined(), "a:4 a:5 b:5");
}

TEST_F(Channels, OneSharedInstancePerChannelForTheRun) {
    EXPECT_EQ(&SharedAssets::Get<LevelChannel>(), &level);
    const Subscription heard = level.OnLevelStarted.Subscribe<&Listener::OnFailed>(&a);
    engine.RunFrames(3);
    World::LoadScene(0);  // scene loads don't touch the channels
    engine.RunFrame();
    level.InvokeOnLevelStarted();
    EXPECT_EQ(j.Joined(), "a:failed");
}

namespace {
// A component that subscribes on its first frame and keeps the handle as a member.
class Hearer : public Component {
public:
    Journal* j = nullptr;
    std::string name;
    void Start() override {
        _heard = SharedAssets::Get<LevelChannel>().OnLevelStarted.Subscribe<&Hearer::Heard>(this);
    }

private:
    void Heard() { j->Add(name); }
    Subscription _heard;
};

// Raises the event from its own destroy hook, after the hooks of those destroyed before it.
class RaiseOnDestroy : public Component {
public:
    void OnDestroy() override { SharedAssets::Get<LevelChannel>().InvokeOnLevelStarted(); }
};
}  // namespace

// A destroyed component hears nothing more, though its handle only goes with its memory at the
// end of the frame; those made later still hear, in the order they subscribed.
TEST_F(Channels, ADestroyedComponentHearsNothingFromItsDestructionOn) {
    GameObject* gone = GameObject::Create("gone");
    gone->AddComponent<Hearer>()->j = &j;
    gone->GetComponent<Hearer>()->name = "gone";
    GameObject* stays = GameObject::Create("stays");
    stays->AddComponent<Hearer>()->j = &j;
    stays->GetComponent<Hearer>()->name = "stays";
    engine.RunFrame();  // both subscribe
    level.InvokeOnLevelStarted();
    EXPECT_EQ(j.Joined(), "gone stays");

    j.lines.clear();
    World::DestroyImmediate(gone);
    level.InvokeOnLevelStarted();  // the same frame: its memory is still there
    EXPECT_EQ(j.Joined(), "stays");
    engine.RunFrame();
    EXPECT_EQ(level.OnLevelStarted.SubscriberCount(), 1);  // the handle went with it

    // A scene load: what is destroyed first is not told of a raise from a later destroy hook.
    j.lines.clear();
    World::RegisterScene(0, [] {});
    GameObject::Create("raiser")->AddComponent<RaiseOnDestroy>();
    World::LoadScene(0);
    engine.RunFrame();
    EXPECT_EQ(j.Joined(), "");
}

TEST_F(Channels, EveryRaiseIsTracedBeforeItsSubscribersRun) {
    TraceRecorder trace;
    trace.OpenInMemory();
    struct Logger {
        void OnCompleted(int) { Log::Info("handler ran"); }
    } logger;
    const Subscription heard = level.OnLevelCompleted.Subscribe<&Logger::OnCompleted>(&logger);
    engine.RunFrame();
    level.InvokeOnLevelCompleted(42);
    SharedAssets::Get<ButtonChannel>().InvokeNextClicked();
    Log::Error("bad thing");
    EXPECT_EQ(trace.Text(),
              "{\"t\":0.016666667,\"frame\":1,\"kind\":\"event\",\"channel\":\"LevelChannel\","
              "\"event\":\"OnLevelCompleted\",\"payload\":42}\n"
              "{\"t\":0.016666667,\"frame\":1,\"kind\":\"log\",\"level\":\"info\",\"text\":"
              "\"handler ran\"}\n"
              "{\"t\":0.016666667,\"frame\":1,\"kind\":\"event\",\"channel\":\"ButtonChannel\","
              "\"event\":\"OnNextClicked\"}\n"
              "{\"t\":0.016666667,\"frame\":1,\"kind\":\"log\",\"level\":\"error\",\"text\":\"bad "
              "thing\"}\n");
}
