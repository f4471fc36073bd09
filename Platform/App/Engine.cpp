#include "Platform/App/Engine.h"

#include <algorithm>
#include <cassert>

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Core/FullScreenCover.h"
#include "Platform/Core/GamePause.h"
#include "Platform/Core/MainThreadQueue.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/RunState.h"
#include "Platform/Core/SavedFiles.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Core/Today.h"
#include "Platform/Core/WorldState.h"
#include "Platform/Events/Event.h"
#include "Platform/Input/Camera.h"
#include "Platform/Input/Collider.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/LayerMask.h"
#include "Platform/Render/DrawList.h"
#include "Platform/Services/Haptics.h"
#include "Platform/Services/ServicesState.h"
#include "Platform/Store/KeyValueStore.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/Tasks/TaskState.h"
#include "Platform/Tween/TweenRecords.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/UIInput.h"

// Sections: the run's state; making and ending a run; step hooks; the frame; quitting.

// --- the run's state ---

// One of each module's state. Members are made in this order and dropped in the reverse
// one: what is used by the objects, tasks and tweens (the queue the SDK threads post to, the
// store, the services) outlives them.
struct Engine::State {
    explicit State(uint64_t seed) : random(seed) {}
    // Ending the run: hooks and destructors that run here still see the whole state.
    ~State() {
        Tasks::KillAll();  // first: their locals may hold references to objects
        Tweens::KillAll();
        World::DestroyAll();
    }

    RunPart<Random> random;
    RunPart<TimeState> time;
    RunPart<TodayState> today;
    RunPart<FullScreenCoverState> cover;
    RunPart<GamePauseState> pause;
    RunPart<ScreenState> screen;
    RunPart<InputState> input;
    RunPart<UIInputState> uiInput;
    RunPart<LayerMaskState> layers;
    RunPart<MainThreadQueueState> mainThread;
    RunPart<PlayerPrefsState> prefs;
    RunPart<SavedFilesState> savedFiles;
    RunPart<AudioState> audio;
    RunPart<HapticsState> haptics;
    RunPart<ServicesState> services;
    RunPart<EventsState> events;
    RunPart<SharedAssetsState> sharedAssets;
    // Lists the objects leave as they go, so they outlive the objects: the cameras, colliders
    // and canvases, and the draw list of the renderers.
    RunPart<CameraListState> cameras;
    RunPart<ColliderListState> colliders;
    RunPart<CanvasListState> canvases;
    RunPart<DrawListState> drawList;
    RunPart<WorldState> world;
    RunPart<TweenState> tweens;
    RunPart<TaskState> tasks;
};

// --- making and ending a run ---

Engine::Engine(const EngineConfig& config) {
    assert(s_current == nullptr && "only one Engine may run at a time");
    s_current = this;
    _state = std::make_unique<State>(config.seed);
}

Engine::~Engine() {
    Quit();
    _state.reset();
    _hooks.clear();
    s_current = nullptr;
}

void Engine::RegisterScene(int buildIndex, World::SceneBuilder builder) {
    World::RegisterScene(buildIndex, std::move(builder));
}

void Engine::Boot(int firstScene) {
    World::LoadScene(firstScene);
}

// --- step hooks ---

StepHook Engine::AddStepHook(FrameStep step, std::function<void()> hook) {
    const uint64_t id = s_nextHookId++;
    _hooks.push_back(std::make_unique<Hook>(Hook{id, step, std::move(hook)}));
    return StepHook(id);
}

void Engine::RunHooksOf(FrameStep step) {
    ++_runningHooks;
    // By index: a hook may add hooks.
    for (size_t i = 0; i < _hooks.size(); ++i) {
        Hook& h = *_hooks[i];
        if (h.step == step && !h.removed) h.run();
    }
    if (--_runningHooks == 0 && _removedHooks) {
        _removedHooks = false;
        std::erase_if(_hooks, [](const std::unique_ptr<Hook>& h) { return h->removed; });
    }
}

void Engine::RemoveHook(uint64_t id) {
    for (auto& h : _hooks)
        if (h->id == id && !h->removed) {
            h->removed = true;
            _removedHooks = true;
            break;
        }
    // A running hook's function stays until the step is over.
    if (_runningHooks == 0 && _removedHooks) {
        _removedHooks = false;
        std::erase_if(_hooks, [](const std::unique_ptr<Hook>& h) { return h->removed; });
    }
}

bool Engine::HasHook(uint64_t id) const {
    return std::any_of(_hooks.begin(), _hooks.end(),
                       [id](const std::unique_ptr<Hook>& h) { return h->id == id && !h->removed; });
}

void StepHook::Remove() {
    if (_id == 0) return;
    if (Engine* engine = Engine::Current()) engine->RemoveHook(_id);
    _id = 0;
}

bool StepHook::IsActive() const {
    const Engine* engine = Engine::Current();
    return _id != 0 && engine && engine->HasHook(_id);
}

// --- the frame ---

void Engine::RunFrame(int64_t stepNs) {
    if (_quit) return;
    if (FullScreenCover::Active() || GamePause::Active()) {
        RunStandingStep(stepNs, !FullScreenCover::Active());
        return;
    }
    Time::BeginFrame(stepNs);  // 1
    RunHooks(FrameStep::Clock);
    Input::BeginFrame();  // 2
    TellFocusChanges();
    UIInput::DispatchPress();  // buttons get the press before any Update
    RunHooks(FrameStep::Input);
    Services::BeginFrame();  // simulated SDK answers due now join the queue
    MainThreadQueue::RunPending();
    World::ApplyPendingSceneLoad();  // 3
    World::StartPass();              // 4
    World::UpdatePass();             // 5
    Tasks::ResumeDue();              // 6
    Tweens::Update();                // 7
    RunHooks(FrameStep::Tweens);
    RunHooks(FrameStep::Draw);          // 8
    World::EndOfFramePass();            // 9
    PlayerPrefs::Store().EndOfFrame();  // what changed this frame goes to disk
    RunHooks(FrameStep::EndOfFrame);
    if (_quitRequested) Quit();
}

// Under a full-screen advertisement the game is paused as a phone pauses it: no frame of its
// runs and its clocks stand still. The driver's own work goes on: the run clock, its step
// hooks (a script's lines, the window's drawing of the advertisement), the SDK answers and
// the main-thread work they post (the close lifts the cover), and the store's writes. Paused
// by the game itself (GamePause.h), the same, but the interface answers: a press reaches its
// buttons, which are all that can end the pause.
void Engine::RunStandingStep(int64_t stepNs, bool interfaceAnswers) {
    Time::BeginCoveredStep(stepNs);
    RunHooks(FrameStep::Clock);
    if (interfaceAnswers)
        Input::BeginFrame();
    else
        Input::DiscardPresses();
    TellFocusChanges();
    if (interfaceAnswers) {
        UIInput::DispatchPress();
        RunHooks(FrameStep::Input);
    }
    Services::BeginFrame();
    MainThreadQueue::RunPending();
    RunHooks(FrameStep::Draw);
    PlayerPrefs::Store().EndOfFrame();
    RunHooks(FrameStep::EndOfFrame);
    if (_quitRequested) Quit();
}

void Engine::SetFocused(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    _focusChanges.push_back(focused);
}

// Every change is told, in order: a page hidden and shown again between two frames still
// hears that it was away.
void Engine::TellFocusChanges() {
    if (_focusChanges.empty()) return;
    const std::vector<bool> changes = std::move(_focusChanges);
    _focusChanges.clear();
    for (const bool focused : changes) World::ApplicationPausePass(!focused);
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n && !_quit; ++i) RunFrame();
}

void Engine::RunUntil(double seconds) {
    while (!_quit && Time::runTime() + 1e-9 < seconds) RunFrame();
}

// --- quitting ---

void Engine::Quit() {
    if (_quit) return;
    _quit = true;
    World::QuitPass();
    Services::Quit();
    RunHooks(FrameStep::Quit);
    PlayerPrefs::Store().Flush();
}

void Application::Quit() {
    if (Engine* engine = Engine::Current()) engine->_quitRequested = true;
}

bool Application::CanQuit() {
    const Engine* engine = Engine::Current();
    return engine && engine->_canQuit;
}

bool Application::IsQuitRequested() {
    const Engine* engine = Engine::Current();
    return engine && engine->_quitRequested;
}
