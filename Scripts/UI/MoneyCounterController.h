#pragma once
// The money balance in short form (12.50K) by its icon. Earned money arrives as 30 coins
// that pop up at random spots and fly into the icon; each arrival adds its share to the
// label and taps the haptics. The stored balance takes the whole amount at once, in the frame
// the money is earned, so that it is saved together with the level the same press moves to.
// Money spent (the shop) is already off the stored balance when the counter hears of it: the
// label counts down to the new balance, the icon gives a little jolt and a tag under the counter
// shows the amount.

#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/Tasks/Task.h"
#include "Platform/Tween/Tween.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"

class UIEventSo;

class MoneyCounterController : public Component {
public:
    static constexpr int CoinCount = 30;

    UIEventSo* uiEventSo = nullptr;
    Ref<Text> moneyTxt;
    Ref<RectTransform> moneyImgRectTransform;
    // The template the flying coins are copied from.
    Ref<RectTransform> moneyIconTransform;
    // The tag that shows an amount spent ("-4,000"), faded out at rest; optional.
    Ref<CanvasGroup> spentGroup;
    Ref<Text> spentTxt;
    static constexpr float SpendSeconds = 0.8f;

    void Start() override;

    static std::string GetMoneyText(float money);
    // An amount of coins in full, with thousands marked: "4,000".
    static std::string GetAmountText(int amount);
    const std::vector<Ref<RectTransform>>& MoneyPool() const { return _moneyPool; }

private:
    void UiEventSo_OnMoneyAdded(int moneyCount);
    void UiEventSo_OnMoneySpent(int moneyCount);
    void CreateMoneyPool();
    Task ShowMoneys(int moneyCount);
    void UpdateMoneyTxt();

    std::vector<Ref<RectTransform>> _moneyPool;
    // Money already stored but still flying as coins: the label shows the balance without it.
    int _inFlight = 0;
    // Money already taken off the stored balance that the label still shows, counting down.
    float _spentShown = 0;
    Tween _spendCount;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
