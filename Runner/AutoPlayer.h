#pragma once
// The built-in player of `--autoplay N`: plays N levels to their end through the real input
// path, as a player would, and then quits.
//
// Every frame, at the Clock step (before input is read), it looks at the level scene and makes
// at most one press with RunnerControls, the same presses a script makes: at a screw's screen
// point, or at the centre of a button that the hit test would reach now. It
//   - taps the start screen on the first level of the run;
//   - reads the board, plans a win with the level library's solver and plays it move by move,
//     checking the board before each move and planning again when it is not what the plan
//     expects (after an undo, or a move that did not take); should the solver find no win
//     (it never does on a sound board), it says so in the log, makes a legal move and
//     restarts the level;
//   - now and then lets the countdown run out, and answers the time-up both ways;
//   - now and then uses the undo, the restart and the hint power-ups, and plays the move a
//     hint lifted;
//   - now and then opens a level with a move that loses the board, if there is one, waits
//     for the "no moves left" notice and gets out by the undo, or else the restart;
//   - takes both choices of both end screens, and the plain one when the advertisement of the
//     rewarded one does not play;
//   - waits while an advertisement or the consent form is on screen, as a player can do
//     nothing else then (the simulated user answers the form);
//   - resumes a level the game paused (a script's "focus" line), and never pauses one.
// Its choices, its pace and the simulated ad network's behaviour for each level are drawn from
// the run's seed, so a seed replays the same session.
//
// A level ends when it is won or failed (a restart power-up starts the level over); each end
// writes an `autoplay` trace line and a progress line. When no level ends for watchdogSeconds
// of run time, it writes an error line and stops the run with a failure. While a full-screen
// advertisement covers the game it presses nothing.
//
// Planning is bounded in wall time as well (a board of thousands of screws can take minutes
// to search while the game's clock hardly moves): a level whose plans take more than
// planBudgetSeconds of wall time in all gets an error line and is skipped: the player stops
// playing it, lets its countdown run out, declines more time and leaves by the fail screen's
// rewarded button, which goes on to the next level (when that advertisement was not loaded
// yet, the plain button brings the level back, and it is left the same way again, unplanned).
// A level with no countdown can't be left that way; the run stops there with a failure.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Levels/LevelBoard.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Runner/LevelSceneParts.h"

class NutTransferData;
class ScrewController;

struct AutoPlayConfig {
    int levels = 1;
    uint64_t seed = 1;
    // Game time without a level ending after which the run is stopped.
    double watchdogSeconds = 600;
    // Wall time the planner may spend on one level, in all its plans, before it is skipped.
    double planBudgetSeconds = 20;
    // Where the progress lines go; nullptr for none.
    std::FILE* progress = stdout;
};

class AutoPlayer {
public:
    explicit AutoPlayer(const AutoPlayConfig& config);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // The frame's Clock step.
    void OnClock();

    // The N levels have ended and the last one has been left.
    bool Done() const { return _done; }
    // The watchdog stopped the run; why.
    bool Failed() const { return !_failure.empty(); }
    const std::string& Failure() const { return _failure; }

    // The summary line, with the wall time the caller measured.
    std::string Summary(double wallSeconds) const;

private:
    enum class Outcome { Playing, Won, Failed };
    enum class Choice { Undecided, Standard, Rewarded };

    struct Level {
        LevelSceneParts parts;
        std::string name;
        int64_t startNs = 0;
        int64_t startFrame = 0;
        bool started = false;
        bool tappedStart = false;
        Outcome outcome = Outcome::Playing;
        int moves = 0;
        // 0 for a level's first scene; one more for each restart power-up that took effect.
        int attempt = 0;
        bool restarted = false;  // the restart power-up was pressed
        // What this level does besides playing its plan.
        bool idleForTimeUp = false;
        int undoAfterMoves = -1;     // -1: no undo
        int restartAfterMoves = -1;  // -1: no restart
        int hintAfterMoves = -1;     // -1: no hint
        int blunderAfterMoves = -1;  // -1: no losing move on purpose
        int screwAfterMoves = -1;    // -1: no extra screw unless the board is lost
        bool screwWhenLost = false;  // a lost board is first given the extra screw
        bool screwTried = false;
        // A losing move was made on purpose and the notice is awaited (since when), or came.
        bool blundered = false;
        int64_t blunderNs = 0;
        bool lost = false;
        int wayOutTries = 0;
        // The plan and the board it expects.
        LevelBoard model;
        std::vector<LevelMove> plan;
        size_t planIndex = 0;
        bool needPlan = true;
        // The board as last seen, and when it last changed.
        LevelBoard seen;
        int64_t lastChangeNs = 0;
        // A move half made: its source is pressed, its target is next. (Any int is a screw id,
        // so "none" is no move at all, not an id set aside for it.)
        std::optional<LevelMove> pending;
        // Wall time spent planning this level so far, and whether it was given up.
        double planWallSeconds = 0;
        bool skipped = false;
        // Time-up pop-up and end screen choices.
        Choice timeUpChoice = Choice::Undecided;
        bool timeUpRewardTried = false;
        Choice endChoice = Choice::Undecided;
        bool endRewardTried = false;
        bool endStandardClicked = false;
    };

    void OnLevelStarted();
    void OnLevelCompleted(int reward);
    void OnLevelFailed();
    void OnLevelDurationEnded();
    void OnNutsTransferred(const std::shared_ptr<NutTransferData>& move);
    void OnNoMovesLeft();
    void OnRollbackPowerUp(const std::shared_ptr<NutTransferData>& move);
    void OnAddScrewPowerUp();

    // Notices a new level scene (a new board owner) and starts following it.
    void Follow();
    void BeginLevel();
    void DrawAdBehaviour();
    void EndLevel(Outcome outcome);
    void Decide();
    void PlayBoard();
    void PlanFromBoard(const LevelBoard& live);
    // A legal move after which the board can no longer be won, if the solver finds one.
    std::optional<LevelMove> LosingMove(const LevelBoard& live) const;
    // Out of a board the game has said is lost: the extra screw (on some levels), the undo,
    // else the restart; true if pressed.
    bool WayOut();
    // Gives up the level in play: reported, and left by way of its countdown.
    void Skip(const std::string& why);
    void AnswerTimeUp();
    void AnswerEndScreen(RunnerButton standard, RunnerButton rewarded);
    bool Press(RunnerButton button);
    bool TapScrew(int id);
    bool Clickable(RunnerButton button) const;
    // The board as it stands; locked is set when a screw is still being built.
    LevelBoard ReadBoard(bool& locked) const;
    void Wait(int minFrames, int maxFrames);
    bool Chance(float p) { return _random.NextFloat(0.0f, 1.0f) < p; }
    void Stop(const std::string& failure);
    // The asset name of the level record in play.
    std::string LevelName() const;

    AutoPlayConfig _config;
    Random _random;
    // The extra screw's choices, drawn apart so that the rest of a seed's session stays as it
    // was until the first screw is bought.
    Random _screwRandom;
    Ref<ScrewController> _controller;
    Level _level;
    bool _inLevel = false;
    int _attempt = 0;
    int _cooldownFrames = 0;
    int _ended = 0;
    int _won = 0;
    int _failed = 0;
    int _skipped = 0;
    // Levels given up this run, by asset name: played again (a fail screen's plain button
    // brings the same level back), they are left at once, not planned again.
    std::set<std::string> _skippedNames;
    int _totalMoves = 0;
    int64_t _lastProgressNs = 0;
    bool _done = false;
    std::string _failure;
    // Last, so that they end first when the player goes: nothing reaches it half gone.
    std::vector<Subscription> _subscriptions;
};
