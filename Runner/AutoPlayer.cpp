#include "Runner/AutoPlayer.h"

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include <fmt/format.h>

#include "Levels/LevelSolver.h"
#include "Platform/App/Engine.h"
#include "Platform/App/ServiceOverlay.h"
#include "Platform/App/TraceRecorder.h"
#include "Platform/Core/FullScreenCover.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/GamePause.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/Services.h"
#include "Platform/Services/SimulatedAdNetwork.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/UIInput.h"
#include "Runner/RunnerControls.h"
#include "Scripts/Data/Level System/LevelDataSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Managers/ClickManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"
#include "Scripts/UI/TapToStartScreenController.h"
#include "Scripts/UI/Timer/GameTimerController.h"
#include "Scripts/UI/Timer/TimerPopUp.h"

namespace {
constexpr int64_t NsPerSecond = 1'000'000'000;
// After the board last changed, long enough for every landing punch and completion check.
constexpr int64_t SettleNs = 1'200'000'000;
// All planned moves made and still no win: look again.
constexpr int64_t StalledPlanNs = 4 * NsPerSecond;

// Resident memory in MB, where the system tells it.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

bool SameStacks(const LevelBoard& a, const LevelBoard& b) {
    if (a.screws.size() != b.screws.size()) return false;
    for (size_t i = 0; i < a.screws.size(); ++i)
        if (a.screws[i].id != b.screws[i].id || a.screws[i].nuts != b.screws[i].nuts) return false;
    return true;
}
}  // namespace

AutoPlayer::AutoPlayer(const AutoPlayConfig& config)
    : _config(config),
      _random(config.seed ^ 0xA5A5'5A5A'0F0F'F0F0ull),
      _screwRandom(config.seed ^ 0x5C2E'3A17'C0DE'D00Dull) {
    auto& level = SharedAssets::Get<LevelEventSo>();
    auto& screws = SharedAssets::Get<ScrewEventSo>();
    _subscriptions.push_back(level.OnLevelStarted.Subscribe<&AutoPlayer::OnLevelStarted>(this));
    _subscriptions.push_back(level.OnLevelCompleted.Subscribe<&AutoPlayer::OnLevelCompleted>(this));
    _subscriptions.push_back(level.OnLevelFailed.Subscribe<&AutoPlayer::OnLevelFailed>(this));
    _subscriptions.push_back(
        level.OnLevelDurationEnded.Subscribe<&AutoPlayer::OnLevelDurationEnded>(this));
    _subscriptions.push_back(
        screws.OnNutsTransferred.Subscribe<&AutoPlayer::OnNutsTransferred>(this));
    _subscriptions.push_back(screws.OnNoMovesLeft.Subscribe<&AutoPlayer::OnNoMovesLeft>(this));
    _subscriptions.push_back(
        SharedAssets::Get<PowerUpEventSo>()
            .OnRollbackPowerUp.Subscribe<&AutoPlayer::OnRollbackPowerUp>(this));
    _subscriptions.push_back(
        SharedAssets::Get<PowerUpEventSo>()
            .OnAddScrewPowerUp.Subscribe<&AutoPlayer::OnAddScrewPowerUp>(this));
}

AutoPlayer::~AutoPlayer() = default;

// --- events ---

void AutoPlayer::OnLevelStarted() {
    Follow();
    if (_inLevel) _level.started = true;
}

void AutoPlayer::OnLevelCompleted(int) {
    Follow();
    if (_inLevel && _level.outcome == Outcome::Playing) EndLevel(Outcome::Won);
}

void AutoPlayer::OnLevelFailed() {
    Follow();
    if (_inLevel && _level.outcome == Outcome::Playing) EndLevel(Outcome::Failed);
}

// Moves are counted as the board makes them, not as they are tapped.
void AutoPlayer::OnNutsTransferred(const std::shared_ptr<NutTransferData>&) {
    Follow();
    if (!_inLevel) return;
    ++_level.moves;
    ++_totalMoves;
}

void AutoPlayer::OnNoMovesLeft() {
    Follow();
    if (!_inLevel) return;
    _level.lost = true;
    _level.blundered = false;
}

// The undo took back the losing move: the board can be won again.
void AutoPlayer::OnRollbackPowerUp(const std::shared_ptr<NutTransferData>&) {
    Follow();
    if (_inLevel) _level.lost = false;
}

// A new screw: the board may be winnable again, and the plan is of the board before it.
void AutoPlayer::OnAddScrewPowerUp() {
    Follow();
    if (!_inLevel) return;
    _level.lost = false;
    _level.needPlan = true;
}

void AutoPlayer::OnLevelDurationEnded() {
    Follow();
    // A fresh answer for every time-up; once the time has run out, the level is played.
    _level.timeUpChoice = Choice::Undecided;
    _level.timeUpRewardTried = false;
    _level.idleForTimeUp = false;
}

// --- the frame ---

void AutoPlayer::Follow() {
    ScrewController* controller = ScrewController::Instance.Get();
    if (!controller) {
        _inLevel = false;
        return;
    }
    if (_inLevel && controller == _controller.Get()) return;
    _controller = controller;
    _inLevel = true;
    BeginLevel();
}

void AutoPlayer::OnClock() {
    if (_done || Failed()) return;
    if (Time::RunTimeNs() - _lastProgressNs > static_cast<int64_t>(_config.watchdogSeconds * 1e9)) {
        Stop(fmt::format("Autoplay: no level has ended for {:g} s of run time (level {} of {}, {})",
                         _config.watchdogSeconds, _ended + 1, _config.levels,
                         _inLevel ? LevelName() : "between levels"));
        return;
    }
    // The player's hand rests while an advertisement covers the game.
    if (FullScreenCover::Active()) return;
    Follow();
    if (!_inLevel) {
        if (_ended >= _config.levels) {
            _done = true;
            Application::Quit();
        }
        return;
    }
    if (_cooldownFrames > 0) {
        --_cooldownFrames;
        return;
    }
    Decide();
}

void AutoPlayer::BeginLevel() {
    // The restart power-up brought the same level back.
    const bool again = _level.restarted && _level.outcome == Outcome::Playing;
    _level = Level{};
    Level& l = _level;
    l.parts = LevelSceneParts::Find();
    l.startNs = Time::TimeNs();
    l.startFrame = Time::frameCount();
    l.lastChangeNs = l.startNs - SettleNs;  // nothing is in flight on a fresh board
    l.attempt = again ? _attempt + 1 : 0;
    _attempt = l.attempt;
    // A level tried again is simply played, so that no level runs long past its time limit.
    if (l.attempt == 0) {
        l.idleForTimeUp = Chance(0.08f);
        if (Chance(0.12f)) l.undoAfterMoves = _random.NextInt(1, 6);
        if (Chance(0.05f)) l.restartAfterMoves = _random.NextInt(0, 6);
    }
    _cooldownFrames = 0;
    DrawAdBehaviour();
    // Drawn after the advertisements' behaviour, which so stays what it was for a seed.
    if (l.attempt == 0) {
        if (Chance(0.10f)) l.hintAfterMoves = _random.NextInt(0, 8);
        // The first move, from the board at rest, as the game judges it.
        if (Chance(0.15f)) l.blunderAfterMoves = 0;
        if (_screwRandom.NextFloat(0, 1) < 0.05f) l.screwAfterMoves = _screwRandom.NextInt(0, 8);
        l.screwWhenLost = _screwRandom.NextFloat(0, 1) < 0.4f;
    }
}

void AutoPlayer::DrawAdBehaviour() {
    SimulatedAdNetwork* ads = Services::SimulatedAds();
    if (!ads) return;
    SimulatedAdConfig c = ads->Config();
    const float r = _random.NextFloat(0.0f, 1.0f);
    c.rewarded = r < 0.60f   ? RewardedBehaviour::Watch
                 : r < 0.75f ? RewardedBehaviour::CloseEarly
                 : r < 0.88f ? RewardedBehaviour::NoFill
                             : RewardedBehaviour::FailOpen;
    const float i = _random.NextFloat(0.0f, 1.0f);
    c.interstitial = i < 0.70f   ? InterstitialBehaviour::Close
                     : i < 0.85f ? InterstitialBehaviour::FailOpen
                                 : InterstitialBehaviour::NoFill;
    c.loadSeconds = 0.05 * _random.NextInt(2, 21);  // 0.1 to 1 s
    c.watchSeconds = 0.5 * _random.NextInt(2, 11);  // 1 to 5 s
    ads->SetConfig(c);
}

void AutoPlayer::EndLevel(Outcome outcome) {
    Level& l = _level;
    l.outcome = outcome;
    ++_ended;
    (l.skipped ? _skipped : outcome == Outcome::Won ? _won : _failed)++;
    _attempt = 0;
    _lastProgressNs = Time::RunTimeNs();
    l.name = LevelName();
    const double seconds = static_cast<double>(Time::TimeNs() - l.startNs) / 1e9;
    const char* result = l.skipped ? "skipped" : outcome == Outcome::Won ? "won" : "failed";
    if (TraceRecorder* trace = TraceRecorder::Current()) {
        TraceRecorder::Fields f;
        f["level"] = l.name;
        f["result"] = result;
        f["moves"] = l.moves;
        f["seconds"] = seconds;
        trace->Write("autoplay", f);
    }
    if (_config.progress) {
        std::string line = fmt::format("autoplay {:>5}/{}: {:<22} {:<6} {:>3} moves {:>7.2f} s",
                                       _ended, _config.levels, l.name, result, l.moves, seconds);
        if (_ended % 100 == 0) line += fmt::format("  (resident {:.1f} MB)", ResidentMb());
        std::fprintf(_config.progress, "%s\n", line.c_str());
        // Each line as it happens: through a pipe stdout is fully buffered, and a watcher
        // (or a run killed midway) would otherwise see nothing until the end.
        std::fflush(_config.progress);
    }
}

std::string AutoPlayer::LevelName() const {
    const LevelDataSo* record =
        _level.parts.levelManager ? _level.parts.levelManager->SelectedLevel() : nullptr;
    return record ? record->name : "no level chosen yet";
}

void AutoPlayer::Stop(const std::string& failure) {
    _failure = failure;
    Log::Error(failure);
    Application::Quit();
}

std::string AutoPlayer::Summary(double wallSeconds) const {
    return fmt::format(
        "autoplay: {} of {} levels played: {} won, {} failed{}; {} moves; {:.1f} s of game time; "
        "{:.2f} s of wall "
        "time; resident {:.1f} MB",
        _ended, _config.levels, _won, _failed,
        _skipped ? fmt::format(", {} skipped", _skipped) : std::string(), _totalMoves, Time::time(),
        wallSeconds, ResidentMb());
}

void AutoPlayer::Wait(int minFrames, int maxFrames) {
    _cooldownFrames = _random.NextInt(minFrames, maxFrames + 1);
}

// --- decisions ---

void AutoPlayer::Decide() {
    // Nothing else can be done while an advertisement or the consent form covers the screen:
    // a press there would be theirs.
    if (const ServiceOverlay::Layout over = ServiceOverlay::Current();
        over.adShowing || over.consentShowing)
        return;
    Level& l = _level;
    // Paused (the window lost focus under a script's "focus" line): back to the level, by the
    // settings' Done first if they are open over the pause.
    if (GamePause::Active()) {
        for (RunnerButton b : {RunnerButton::SettingsClose, RunnerButton::PauseResume})
            if (Clickable(b)) {
                Press(b);
                Wait(5, 10);
                return;
            }
        return;
    }
    // The run's first level: the start screen waits for a press (it has made up its mind by
    // the scene's third frame).
    if (!l.started && !l.tappedStart && Time::frameCount() - l.startFrame >= 3) {
        TapToStartScreenController* start = l.parts.tapToStart.Get();
        if (start && start->gameObject()->ActiveInHierarchy() &&
            start->transform().LocalScale().x == 1.0f) {
            RunnerControls::TapReference({540, 960});
            l.tappedStart = true;
            Wait(5, 20);
            return;
        }
    }
    if (l.outcome == Outcome::Won)
        return AnswerEndScreen(RunnerButton::LevelCompletedStandard,
                               RunnerButton::LevelCompletedRewarded);
    if (l.outcome == Outcome::Failed)
        return AnswerEndScreen(RunnerButton::LevelFailStandard, RunnerButton::LevelFailRewarded);
    if (TimerPopUp* popUp = l.parts.timerPopUp.Get(); popUp && popUp->IsOpen())
        return AnswerTimeUp();
    if (l.started) PlayBoard();
}

void AutoPlayer::AnswerTimeUp() {
    Level& l = _level;
    if (l.timeUpChoice == Choice::Undecided)
        l.timeUpChoice = Chance(0.5f) ? Choice::Rewarded : Choice::Standard;
    if (l.skipped) l.timeUpChoice = Choice::Standard;  // no more time for a level given up
    // When the advertisement gave no time, declining is what is left.
    const bool reward = l.timeUpChoice == Choice::Rewarded && !l.timeUpRewardTried;
    const RunnerButton button =
        reward ? RunnerButton::TimerPopUpReward : RunnerButton::TimerPopUpNoThanks;
    if (!Clickable(button) || !Press(button)) return;
    if (reward) l.timeUpRewardTried = true;
    Wait(10, 30);
}

void AutoPlayer::AnswerEndScreen(RunnerButton standard, RunnerButton rewarded) {
    Level& l = _level;
    if (l.endStandardClicked) return;
    if (l.endChoice == Choice::Undecided)
        l.endChoice = Chance(0.4f) ? Choice::Rewarded : Choice::Standard;
    // The fail screen's rewarded button goes on to the next level: the way out of a skipped one.
    if (l.skipped) l.endChoice = Choice::Rewarded;
    if (l.endChoice == Choice::Rewarded && !l.endRewardTried) {
        // The standard button comes back only when the advertisement does not play.
        if (Clickable(rewarded) && Press(rewarded)) {
            l.endRewardTried = true;
            Wait(10, 30);
        }
        return;
    }
    if (Clickable(standard) && Press(standard)) {
        l.endStandardClicked = true;
        Wait(10, 30);
    }
}

void AutoPlayer::PlayBoard() {
    Level& l = _level;
    if (!l.skipped && _skippedNames.count(LevelName()))
        Skip(LevelName() + " was skipped earlier in the run");
    if (l.skipped) return;  // its countdown ends it
    ClickManager* clicks = l.parts.clickManager.Get();
    if (!clicks || !clicks->CanClick()) return;
    const int64_t now = Time::TimeNs();

    // The second press of a move: its source must have been lifted by the first.
    if (l.pending) {
        const int from = l.pending->from, to = l.pending->to;
        l.pending.reset();
        const SingleScrew* selected = clicks->SelectedScrew();
        if (selected && selected->Id() == from && TapScrew(to)) {
            LevelMove move{from, to, 0};
            l.model.ApplyById(move);
            ++l.planIndex;
            l.lastChangeNs = now;
            Wait(3, 14);
        } else {
            l.needPlan = true;
        }
        return;
    }
    // A nut the hint lifted: play the hint's move, then plan again from where it leads.
    if (const SingleScrew* marked = clicks->MarkedScrew(); marked && clicks->SelectedScrew()) {
        if (TapScrew(marked->Id())) {
            l.needPlan = true;
            l.lastChangeNs = now;
            Wait(3, 14);
        }
        return;
    }
    // A nut lifted that no move of the plan lifted: settle it first.
    if (const SingleScrew* selected = clicks->SelectedScrew()) {
        if (TapScrew(selected->Id())) Wait(3, 8);
        return;
    }
    // Told the board is lost: out by the undo or the restart, and else play on until the
    // countdown ends the level.
    if (l.lost) {
        if (WayOut()) Wait(20, 40);
        return;
    }
    // The losing move was made on purpose: the notice is due within a second.
    if (l.blundered) {
        if (now - l.blunderNs < 3 * NsPerSecond) return;
        l.blundered = false;
        Log::Error("Autoplay: no \"no moves left\" notice within 3 s of a losing move");
    }

    if (l.restartAfterMoves >= 0 && l.moves >= l.restartAfterMoves &&
        Clickable(RunnerButton::RestartLevel)) {
        l.restartAfterMoves = -1;
        if (Press(RunnerButton::RestartLevel)) l.restarted = true;
        Wait(20, 40);
        return;
    }
    if (l.undoAfterMoves >= 0 && l.moves >= l.undoAfterMoves && Clickable(RunnerButton::Rollback)) {
        l.undoAfterMoves = -1;
        Press(RunnerButton::Rollback);
        Wait(20, 40);
        return;
    }
    if (l.hintAfterMoves >= 0 && l.moves >= l.hintAfterMoves && Clickable(RunnerButton::Hint)) {
        l.hintAfterMoves = -1;
        Press(RunnerButton::Hint);
        Wait(20, 40);
        return;
    }
    if (l.screwAfterMoves >= 0 && l.moves >= l.screwAfterMoves &&
        Clickable(RunnerButton::AddScrew)) {
        l.screwAfterMoves = -1;
        Press(RunnerButton::AddScrew);
        Wait(20, 40);
        return;
    }
    // Deliberately out of time: the countdown runs out and the time-up pop-up opens.
    if (l.idleForTimeUp && l.parts.timer && l.parts.timer->IsShown()) return;

    bool locked = false;
    LevelBoard live = ReadBoard(locked);
    if (locked || live.screws.empty()) return;  // still being built
    if (!SameStacks(live, l.seen)) {
        if (!l.seen.screws.empty()) l.lastChangeNs = now;  // the first look is no change
        l.seen = live;
    }
    if (!l.needPlan && !SameStacks(live, l.model)) l.needPlan = true;
    if (l.needPlan) {
        // Plan from a board at rest, its completions counted.
        if (now - l.lastChangeNs >= SettleNs) PlanFromBoard(live);
        return;
    }
    if (l.planIndex >= l.plan.size()) {
        if (now - l.lastChangeNs >= StalledPlanNs) l.needPlan = true;
        return;
    }
    // Only where a countdown can end the level should the undo and restart not play (the
    // career's first level has none), and only from a board at rest, every completion in.
    if (l.blunderAfterMoves >= 0 && l.moves >= l.blunderAfterMoves &&
        now - l.lastChangeNs >= SettleNs && l.parts.timer && l.parts.timer->IsShown()) {
        l.blunderAfterMoves = -1;
        if (const std::optional<LevelMove> losing = LosingMove(live);
            losing && TapScrew(losing->from)) {
            l.pending = *losing;
            l.blundered = true;
            l.blunderNs = now;
            Wait(2, 7);
            return;
        }
    }
    const LevelMove& next = l.plan[l.planIndex];
    const int from = live.IndexOfId(next.from), to = live.IndexOfId(next.to);
    if (from < 0 || to < 0 ||
        live.MovableCount(static_cast<size_t>(from), static_cast<size_t>(to)) == 0) {
        l.needPlan = true;
        return;
    }
    if (TapScrew(next.from)) {
        l.pending = LevelMove{next.from, next.to, 0};
        Wait(2, 7);
    }
}

void AutoPlayer::PlanFromBoard(const LevelBoard& live) {
    Level& l = _level;
    l.model = live;
    l.plan.clear();
    l.planIndex = 0;
    l.needPlan = false;
    // State limits only, never a time limit: the same board must always give the same plan.
    // And the wall-time budget, which only a board far past the shipped ones ever reaches.
    SolveLimits limits;
    limits.maxStates = 400'000;
    limits.exactStates = 20'000;
    limits.maxSeconds = std::max(_config.planBudgetSeconds - l.planWallSeconds, 1e-9);
    // Everything a plan costs counts, the search for a legal move on a board too big to solve
    // as well as the search for a win.
    const auto wallStart = std::chrono::steady_clock::now();
    auto overBudget = [&] {
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (l.planWallSeconds + spent < _config.planBudgetSeconds) return false;
        l.plan.clear();
        Skip(fmt::format("{} can't be planned within {:g} s of wall time ({} screws)", LevelName(),
                         _config.planBudgetSeconds, live.screws.size()));
        return true;
    };
    struct Spent {
        double& total;
        std::chrono::steady_clock::time_point start;
        ~Spent() {
            total +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    } spent{l.planWallSeconds, wallStart};
    SolveResult solved = LevelSolver::Solve(live, limits);
    if (solved.status != SolveStatus::Winnable && overBudget()) return;
    if (solved.status == SolveStatus::Winnable) {
        l.plan = std::move(solved.moves);
        return;
    }
    // No way to win from here (or none found): restart if the power-up plays, and meanwhile
    // make some legal move, so that the level still ends, by the countdown if nothing else.
    Log::Info(
        fmt::format("Autoplay: no win found from this board ({}: {}); a legal move instead:\n{}",
                    SolveStatusName(solved.status), solved.note, live.Describe()));
    if (solved.status == SolveStatus::NotWinnable && l.restartAfterMoves < 0)
        l.restartAfterMoves = l.moves;
    std::vector<LevelMove> legal;
    for (size_t a = 0; a < live.screws.size(); ++a)
        for (size_t b = 0; b < live.screws.size(); ++b)
            if (a != b && live.MovableCount(a, b) > 0)
                legal.push_back({live.screws[a].id, live.screws[b].id, 0});
    if (!legal.empty())
        l.plan.push_back(
            legal[static_cast<size_t>(_random.NextInt(0, static_cast<int>(legal.size())))]);
    overBudget();
}

void AutoPlayer::Skip(const std::string& why) {
    Level& l = _level;
    l.skipped = true;
    l.plan.clear();
    l.idleForTimeUp = false;
    l.undoAfterMoves = l.restartAfterMoves = -1;
    _skippedNames.insert(LevelName());
    // A level with no countdown never ends unless it is won.
    if (!GameTimerController::LevelHasCountdown()) {
        Stop("Autoplay: " + why + "; it has no countdown to leave it by, so the run stops");
        return;
    }
    Log::Error("Autoplay: " + why + "; skipped");
    // The way out is the fail screen's rewarded button: its advertisement must play.
    if (SimulatedAdNetwork* ads = Services::SimulatedAds()) {
        SimulatedAdConfig c = ads->Config();
        c.rewarded = RewardedBehaviour::Watch;
        ads->SetConfig(c);
    }
}

std::optional<LevelMove> AutoPlayer::LosingMove(const LevelBoard& live) const {
    // Small proofs only: a losing move whose proof is long is not worth the search.
    for (size_t a = 0; a < live.screws.size(); ++a)
        for (size_t b = 0; b < live.screws.size(); ++b) {
            if (a == b || live.MovableCount(a, b) == 0) continue;
            LevelBoard after = live;
            after.Apply(a, b);
            // The same proof the game's notice needs; a search cut short proves nothing.
            if (LevelSolver::Solve(after, {.maxStates = 20'000}).status == SolveStatus::NotWinnable)
                return LevelMove{live.screws[a].id, live.screws[b].id, 0};
        }
    return std::nullopt;
}

bool AutoPlayer::WayOut() {
    Level& l = _level;
    // The extra screw first, on some levels: it mostly makes a lost board winnable again,
    // and where it does not, the notice comes again and the undo or the restart follows.
    if (l.screwWhenLost && !l.screwTried && Clickable(RunnerButton::AddScrew)) {
        l.screwTried = true;
        return Press(RunnerButton::AddScrew);
    }
    // One try each: an advertisement that does not play leaves the board as it was.
    if (l.wayOutTries == 0 && Clickable(RunnerButton::Rollback)) {
        ++l.wayOutTries;
        return Press(RunnerButton::Rollback);
    }
    if (l.wayOutTries <= 1 && Clickable(RunnerButton::RestartLevel)) {
        l.wayOutTries = 2;
        if (Press(RunnerButton::RestartLevel)) l.restarted = true;
        return true;
    }
    return false;
}

// --- hands and eyes ---

bool AutoPlayer::TapScrew(int id) {
    std::string error;
    if (RunnerControls::TapScrew(id, error)) return true;
    Log::Error("Autoplay: tap: " + error);
    return false;
}

bool AutoPlayer::Press(RunnerButton button) {
    std::string error;
    if (RunnerControls::Click(_level.parts, button, error)) return true;
    Log::Error("Autoplay: click: " + error);
    return false;
}

// What a player can press: a button grown to full size, fully drawn, switched on, and the
// one the hit test reaches at its centre.
bool AutoPlayer::Clickable(RunnerButton which) const {
    Button* button = _level.parts.ButtonOf(which);
    if (!button || !button->IsUsable()) return false;
    if (button->transform().LossyScale().x < 0.999f) return false;
    if (LevelSceneParts::DrawnAlpha(*button->gameObject()) < 0.999f) return false;
    const auto centre = button->CenterOnScreen();
    return centre && UIInput::HitTest(*centre) == button;
}

LevelBoard AutoPlayer::ReadBoard(bool& locked) const {
    LevelBoard board;
    locked = false;
    ScrewController* controller = _level.parts.screwController.Get();
    if (!controller) return board;
    board.spareCount = controller->EmptyScrewCount();
    for (const SingleScrew* screw : controller->allScrewList) {
        if (!screw || screw->IsDestroyed()) continue;
        LevelBoardScrew s;
        s.id = screw->Id();
        s.capacity = screw->MaxCapacity();
        s.completed = screw->IsCompleted();
        for (const SingleNut* nut : screw->Nuts()) s.nuts.push_back(nut ? nut->Level() : 0);
        locked = locked || screw->IsLocked();
        board.screws.push_back(std::move(s));
    }
    // Screws moving to make room for the extra one: read the board once they stand.
    locked = locked || controller->IsRearranging();
    return board;
}
