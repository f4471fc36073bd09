#pragma once
// The time-up pop-up: buy 30 more seconds with a rewarded advertisement, or decline (that
// button shows a moment later) and fail the level. Open at scale one, closed at scale zero.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/Tasks/Task.h"
#include "Platform/UI/Button.h"

class LevelEventSo;

class TimerPopUp : public Component {
public:
    static constexpr int AddedSeconds = 30;

    LevelEventSo* levelEventSo = nullptr;
    Ref<Button> rewardButton;
    Ref<Button> noThxButton;
    Transform* noThxButtonRectTransform = nullptr;

    void Start() override;
    bool IsOpen() const { return transform().LocalScale().x != 0.0f; }

private:
    void LevelEventSo_OnLevelDurationEnded();
    void LevelEventSo_OnLevelCompleted(int reward);
    Task OpenPopUp();
    void OnRwButtonClicked();
    void OnNormalButtonClicked();
    void ClosePopUp();
    // Stops the opening's wait and the late growth of "No thanks".
    void StopOpening();
    bool IsLevelWon() const;
    Task WaitForRewardedAd();
    void SetButtons(bool rewardOn, bool noThxOn);

    TaskHandle _opening;
    // Runs while the rewarded button is off for want of an advertisement.
    TaskHandle _waitingForAd;
    // A won level is never failed or given time: from the press of its winning move the
    // pop-up neither opens nor answers, and a completion closes it.
    bool _levelCompleted = false;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
