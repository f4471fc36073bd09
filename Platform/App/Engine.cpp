#include "Platform/App/Engine.h"

#include <cassert>

#include "Platform/Core/FullScreenCover.h"
#include "Platform/Core/MainThreadQueue.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Audio/AudioBackend.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/LayerMask.h"
#include "Platform/Services/Haptics.h"
#include "Platform/Services/Services.h"
#include "Platform/Store/KeyValueStore.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Platform/Tasks/Task.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/UIInput.h"

namespace {
void ResetRunState() {
    Tasks::KillAll();
    Tweens::KillAll();
    World::Reset();
    MainThreadQueue::Clear();
    SharedAssets::Reset();
    Time::Reset();
    FullScreenCover::Reset();
    Input::Reset();
    LayerMask::Reset();
    Screen::Reset();
    AudioBackend::Reset();
    Haptics::Reset();
    Services::Reset();
    PlayerPrefs::Reset();
}
}  // namespace

Engine::Engine(const EngineConfig& config) {
    assert(s_current == nullptr && "only one Engine may run at a time");
    s_current = this;
    ResetRunState();
    Random::InitState(config.seed);
    Application::s_quitRequested = false;
}

Engine::~Engine() {
    Quit();
    // Tasks first: their locals may hold references to objects.
    ResetRunState();
    Application::s_quitRequested = false;
    s_current = nullptr;
}

void Engine::RegisterScene(int buildIndex, World::SceneBuilder builder) {
    World::RegisterScene(buildIndex, std::move(builder));
}

void Engine::Boot(int firstScene) { World::LoadScene(firstScene); }

void Engine::AddStepHook(FrameStep step, std::function<void()> hook) { _hooks.emplace_back(step, std::move(hook)); }

void Engine::RunHooks(FrameStep step) {
    for (size_t i = 0; i < _hooks.size(); ++i)
        if (_hooks[i].first == step) _hooks[i].second();
}

void Engine::RunFrame(int64_t stepNs) {
    if (_quit) return;
    if (FullScreenCover::Active()) {
        RunCoveredStep(stepNs);
        return;
    }
    Time::BeginFrame(stepNs);                // 1
    RunHooks(FrameStep::Clock);
    Input::BeginFrame();                     // 2
    UIInput::DispatchPress();                // buttons get the press before any Update
    RunHooks(FrameStep::Input);
    Services::BeginFrame();  // simulated SDK answers due now join the queue
    MainThreadQueue::RunPending();
    World::ApplyPendingSceneLoad();          // 3
    World::StartPass();                      // 4
    World::UpdatePass();                     // 5
    Tasks::ResumeDue();                      // 6
    Tweens::Update();                        // 7
    RunHooks(FrameStep::Tweens);
    RunHooks(FrameStep::Draw);               // 8
    World::EndOfFramePass();                 // 9
    PlayerPrefs::Store().EndOfFrame();       // what changed this frame goes to disk
    RunHooks(FrameStep::EndOfFrame);
    if (Application::s_quitRequested) Quit();
}

// Under a full-screen advertisement the game is paused as a phone pauses it: no frame of its
// runs and its clocks stand still. The driver's own work goes on: the run clock, its step
// hooks (a script's lines, the window's drawing of the advertisement), the SDK answers and
// the main-thread work they post (the close lifts the cover), and the store's writes.
void Engine::RunCoveredStep(int64_t stepNs) {
    Time::BeginCoveredStep(stepNs);
    RunHooks(FrameStep::Clock);
    Input::DiscardPresses();
    Services::BeginFrame();
    MainThreadQueue::RunPending();
    RunHooks(FrameStep::Draw);
    PlayerPrefs::Store().EndOfFrame();
    RunHooks(FrameStep::EndOfFrame);
    if (Application::s_quitRequested) Quit();
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n && !_quit; ++i) RunFrame();
}

void Engine::RunUntil(double seconds) {
    while (!_quit && Time::runTime() + 1e-9 < seconds) RunFrame();
}

void Engine::Quit() {
    if (_quit) return;
    _quit = true;
    World::QuitPass();
    Services::Quit();
    RunHooks(FrameStep::Quit);
    PlayerPrefs::Store().Flush();
}

void Application::Quit() { s_quitRequested = true; }

bool Application::IsQuitRequested() { return s_quitRequested; }
