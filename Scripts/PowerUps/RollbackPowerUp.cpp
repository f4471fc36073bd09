/*
 * Takes the last move out of the history at the tap, then shows a rewarded advertisement before
 * having it undone. The move then either goes out through powerUpEventSo or returns to the history
 * through giveBack.
 */
#include "Scripts/PowerUps/RollbackPowerUp.h"

#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/GameAnalyticManager.h"
#include "Scripts/Screw/ScrewController.h"

void RollbackPowerUp::Start() {
    if (Button* b = rollbackButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&RollbackPowerUp::OnRollbackButtonClicked>(this));
}

void RollbackPowerUp::Update() {
    if (Button* b = rollbackButton.Get()) b->interactable = !ScrewController::BoardIsWon();
}

void RollbackPowerUp::OnRollbackButtonClicked() {
    if (ScrewController::BoardIsWon()) return;
    ScrewController* controller = ScrewController::Instance.Get();
    std::shared_ptr<NutTransferData> move = controller ? controller->CheckForRollback() : nullptr;
    // No controller and no move to undo end alike: the refusal is announced and no advertisement
    // plays.
    if (!move) {
        powerUpEventSo->InvokeCantRollback();
        return;
    }
    AdManager* ads = AdManager::Instance.Get();
    // The move has left the history; if no advertisement plays after all, it goes back, so
    // that it can still be undone later.
    auto giveBack = [move] {
        // The controller is looked up when this runs, not at the tap, as the advertisement comes
        // in between.
        if (ScrewController* c = ScrewController::Instance.Get()) c->RestoreRollback(move);
    };
    PowerUpEventSo* channel = powerUpEventSo;
    // The callbacks share ownership of the move, which keeps it alive while it is out of the
    // history. Without an ad manager shown is false and the move goes straight back.
    bool shown = ads && ads->ShowRewardedAd(
                            nullptr,
                            [channel, move, giveBack] {
                                // The winning move may have come before the advertisement.
                                if (ScrewController::BoardIsWon()) return giveBack();
                                channel->InvokeRollbackPowerUp(move);
                                GameAnalyticManager::SendRewardedAdEvent(
                                    GameAnalyticManager::RollbackPowerUp);
                            },
                            giveBack);
    if (!shown) giveBack();
}
