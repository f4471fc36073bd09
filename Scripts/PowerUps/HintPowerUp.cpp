/*
 * Offers the first move of a win in exchange for a rewarded advertisement. A tap calls Offer,
 * which answers false only while the board is still being searched; _waiting then holds the tap
 * and Update asks again each frame. The move found becomes a pair of screw ids before the
 * advertisement, and the callback sends that pair through powerUpEventSo. The level events keep
 * _playing, without which no tap reaches Offer.
 */
#include "Scripts/PowerUps/HintPowerUp.h"

#include <fmt/format.h>

#include "Levels/LevelSolver.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/GameAnalyticManager.h"
#include "Scripts/Screw/NoWayOutChecker.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"

std::string TracePayloadJson(HintMove move) {
    // Doubled braces are fmt's escape for literal ones: from 3 and to 5 give {"from":3,"to":5}.
    return fmt::format("{{\"from\":{},\"to\":{}}}", move.from, move.to);
}

void HintPowerUp::Start() {
    if (Button* b = hintButton.Get())
        _subscriptions.push_back(b->onClick.Subscribe<&HintPowerUp::OnHintButtonClicked>(this));
    if (levelEventSo) {
        _subscriptions.push_back(
            levelEventSo->OnLevelStarted.Subscribe<&HintPowerUp::LevelEventSo_OnLevelStarted>(
                this));
        _subscriptions.push_back(
            levelEventSo->OnLevelDurationEnded
                .Subscribe<&HintPowerUp::LevelEventSo_OnLevelDurationEnded>(this));
        _subscriptions.push_back(
            levelEventSo->OnLevelDurationIncreased
                .Subscribe<&HintPowerUp::LevelEventSo_OnLevelDurationIncreased>(this));
    }
}

void HintPowerUp::LevelEventSo_OnLevelStarted() {
    _playing = true;
}
void HintPowerUp::LevelEventSo_OnLevelDurationEnded() {
    _playing = false;
    // A held tap ends with the time, so adding time later doesn't bring up an advertisement by
    // itself.
    _waiting = false;
}
void HintPowerUp::LevelEventSo_OnLevelDurationIncreased(int) {
    _playing = true;
}

void HintPowerUp::OnHintButtonClicked() {
    // True from Offer means the tap is dealt with, even if nothing was offered; only false keeps
    // it waiting.
    if (_playing && !ScrewController::BoardIsWon()) _waiting = !Offer();
}

void HintPowerUp::Update() {
    const bool won = ScrewController::BoardIsWon();
    if (Button* b = hintButton.Get()) b->interactable = !won;
    if (won) _waiting = false;
    if (_waiting && _playing) _waiting = !Offer();
}

bool HintPowerUp::Offer() {
    NoWayOutChecker* checker = NoWayOutChecker::Instance.Get();
    ScrewController* controller = ScrewController::Instance.Get();
    if (!checker || !controller) return true;
    // Comes before the answer is read: a board already announced as lost repeats the message and
    // plays no advertisement.
    if (checker->Announced()) {
        screwEventSo->InvokeNoMovesLeft();
        return true;
    }
    const SolveResult* answer = checker->Answer();
    if (!answer) return checker->Idle();  // still searching; an idle checker has nothing to give
    if (answer->status == SolveStatus::NotWinnable) {
        screwEventSo->InvokeNoMovesLeft();
        return true;
    }
    // A search cut short by its limit gives no move: nothing to sell.
    if (answer->status != SolveStatus::Winnable || answer->moves.empty()) return true;
    const LevelMove& first = answer->moves.front();
    const auto& screws = controller->allScrewList;
    // The solver's numbers are used as positions in allScrewList, so with 5 screws only 0 to 4
    // pass. Negatives are refused before the cast, which would turn them into huge sizes.
    if (first.from < 0 || first.to < 0 || static_cast<size_t>(first.from) >= screws.size() ||
        static_cast<size_t>(first.to) >= screws.size())
        return true;
    // Positions become ids here, and the callback keeps its own copy of the pair, so it needs
    // neither the answer nor the list later.
    const HintMove hint{screws[first.from]->Id(), screws[first.to]->Id()};
    AdManager* ads = AdManager::Instance.Get();
    // True drops the tap; false would have Update try again every frame.
    if (!ads) return true;
    // The channel is shared for the run, so the hint still arrives if this panel has gone.
    PowerUpEventSo* channel = powerUpEventSo;
    ads->ShowRewardedAd(nullptr, [channel, hint] {
        if (ScrewController::BoardIsWon()) return;  // won before the advertisement came up
        channel->InvokeHintPowerUp(hint);
        GameAnalyticManager::SendRewardedAdEvent(GameAnalyticManager::HintPowerUp);
    });
    return true;
}
