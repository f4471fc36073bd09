/*
 * Groups the events of the start screen, the end-screen buttons and money, each raised by its own
 * Invoke method. Apart from the money event they carry no data, so a listener learns only that the
 * click took place.
 */
#pragma once
// End-screen buttons, tap-to-start and money.

#include "Platform/Events/Event.h"

class UIEventSo {
public:
    Event<UIEventSo> OnTapToStartClicked{"UIEventSo", "OnTapToStartClicked"};
    Event<UIEventSo> OnNextLevelButtonClicked{"UIEventSo", "OnNextLevelButtonClicked"};
    Event<UIEventSo> OnRestartLevelButtonClicked{"UIEventSo", "OnRestartLevelButtonClicked"};
    // Separate from the plain next-level event, so a listener to one does not hear the other; the
    // restart buttons are split the same way.
    Event<UIEventSo> OnRewardedNextLevelButtonClicked{"UIEventSo",
                                                      "OnRewardedNextLevelButtonClicked"};
    Event<UIEventSo> OnRewardedRestartLevelButtonClicked{"UIEventSo",
                                                         "OnRewardedRestartLevelButtonClicked"};
    // The payload is the money value given to InvokeMoneyAdded, passed on unchecked.
    Event<UIEventSo, int> OnMoneyAdded{"UIEventSo", "OnMoneyAdded"};

    void InvokeTapToStartClicked() { OnTapToStartClicked.Raise(); }
    void InvokeNextLevelButtonClicked() { OnNextLevelButtonClicked.Raise(); }
    void InvokeRestartLevelButtonClicked() { OnRestartLevelButtonClicked.Raise(); }
    void InvokeRewardedNextLevelButtonClicked() { OnRewardedNextLevelButtonClicked.Raise(); }
    void InvokeRewardedRestartLevelButtonClicked() { OnRewardedRestartLevelButtonClicked.Raise(); }
    void InvokeMoneyAdded(int money) { OnMoneyAdded.Raise(money); }
};
