#pragma once
// End-screen buttons, tap-to-start, money (earned and spent), and the settings the level in
// play hears at once.

#include "Platform/Events/Event.h"

class UIEventSo {
public:
    Event<UIEventSo> OnTapToStartClicked{"UIEventSo", "OnTapToStartClicked"};
    Event<UIEventSo> OnNextLevelButtonClicked{"UIEventSo", "OnNextLevelButtonClicked"};
    Event<UIEventSo> OnRestartLevelButtonClicked{"UIEventSo", "OnRestartLevelButtonClicked"};
    Event<UIEventSo> OnRewardedNextLevelButtonClicked{"UIEventSo",
                                                      "OnRewardedNextLevelButtonClicked"};
    Event<UIEventSo> OnRewardedRestartLevelButtonClicked{"UIEventSo",
                                                         "OnRewardedRestartLevelButtonClicked"};
    Event<UIEventSo, int> OnMoneyAdded{"UIEventSo", "OnMoneyAdded"};
    // Coins spent in the shop: already taken from the stored balance; the counter shows it.
    Event<UIEventSo, int> OnMoneySpent{"UIEventSo", "OnMoneySpent"};
    // The pause panel's way home: the level is left for the start screen, the stored level as
    // it is.
    Event<UIEventSo> OnHomeButtonClicked{"UIEventSo", "OnHomeButtonClicked"};
    // The player switched the countdown on (true) or off in the settings; already stored.
    Event<UIEventSo, bool> OnTimerStatusChanged{"UIEventSo", "OnTimerStatusChanged"};

    void InvokeTapToStartClicked() { OnTapToStartClicked.Raise(); }
    void InvokeNextLevelButtonClicked() { OnNextLevelButtonClicked.Raise(); }
    void InvokeRestartLevelButtonClicked() { OnRestartLevelButtonClicked.Raise(); }
    void InvokeRewardedNextLevelButtonClicked() { OnRewardedNextLevelButtonClicked.Raise(); }
    void InvokeRewardedRestartLevelButtonClicked() { OnRewardedRestartLevelButtonClicked.Raise(); }
    void InvokeMoneyAdded(int money) { OnMoneyAdded.Raise(money); }
    void InvokeMoneySpent(int money) { OnMoneySpent.Raise(money); }
    void InvokeHomeButtonClicked() { OnHomeButtonClicked.Raise(); }
    void InvokeTimerStatusChanged(bool on) { OnTimerStatusChanged.Raise(on); }
};
