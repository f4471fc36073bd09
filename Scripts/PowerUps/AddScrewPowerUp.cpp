/*
 * Turns a tap into a rewarded advertisement, whose callback asks for the extra screw through
 * powerUpEventSo. Start connects the button and the level events; the events keep _playing, and
 * Update keeps the button's look equal to Usable. Usable is checked at the tap and again in the
 * callback, because the board can change in between.
 */
#include "Scripts/PowerUps/AddScrewPowerUp.h"

#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/GameAnalyticManager.h"
#include "Scripts/Screw/ScrewController.h"

void AddScrewPowerUp::Start() {
    if (Button* b = addScrewButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&AddScrewPowerUp::OnAddScrewButtonClicked>(this));
    if (levelEventSo) {
        _subscriptions.push_back(
            levelEventSo->OnLevelStarted.Subscribe<&AddScrewPowerUp::LevelEventSo_OnLevelStarted>(
                this));
        _subscriptions.push_back(
            levelEventSo->OnLevelDurationEnded
                .Subscribe<&AddScrewPowerUp::LevelEventSo_OnLevelDurationEnded>(this));
        _subscriptions.push_back(
            levelEventSo->OnLevelDurationIncreased
                .Subscribe<&AddScrewPowerUp::LevelEventSo_OnLevelDurationIncreased>(this));
    }
}

void AddScrewPowerUp::LevelEventSo_OnLevelStarted() {
    _playing = true;
}
void AddScrewPowerUp::LevelEventSo_OnLevelDurationEnded() {
    _playing = false;
}
void AddScrewPowerUp::LevelEventSo_OnLevelDurationIncreased(int) {
    _playing = true;
}

// Static, so that the advertisement's callback can ask without holding this component. Without a
// controller the answer is no.
bool AddScrewPowerUp::Usable() {
    const ScrewController* controller = ScrewController::Instance.Get();
    return controller && !controller->IsWon() && !controller->HasExtraScrew();
}

void AddScrewPowerUp::Update() {
    // _playing is left out: at time zero the button still looks usable, and the click handler
    // ignores the tap.
    if (Button* b = addScrewButton.Get()) b->interactable = Usable();
}

void AddScrewPowerUp::OnAddScrewButtonClicked() {
    AdManager* ads = AdManager::Instance.Get();
    if (!ads || !_playing || !Usable()) return;
    // The channel is shared for the run, so the screw still comes if this panel has gone.
    PowerUpEventSo* channel = powerUpEventSo;
    ads->ShowRewardedAd(nullptr, [channel] {
        // The winning move may have been made before the advertisement covered the board.
        if (!Usable()) return;
        // Reported only after the request is sent, so an advertisement that brought no screw isn't
        // counted here.
        channel->InvokeAddScrewPowerUp();
        GameAnalyticManager::SendRewardedAdEvent(GameAnalyticManager::ScrewPowerUp);
    });
}
