#include "Scripts/UI/MoneyCounterController.h"

#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/GamePause.h"
#include "Platform/Core/Random.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UITweens.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/Managers/HapticManager.h"
#include "Scripts/Managers/PlayerPrefsManager.h"

void MoneyCounterController::Start() {
    _subscriptions.push_back(
        uiEventSo->OnMoneyAdded.Subscribe<&MoneyCounterController::UiEventSo_OnMoneyAdded>(this));
    _subscriptions.push_back(
        uiEventSo->OnMoneySpent.Subscribe<&MoneyCounterController::UiEventSo_OnMoneySpent>(this));
    if (CanvasGroup* g = spentGroup.Get()) g->alpha = 0;
    CreateMoneyPool();
    UpdateMoneyTxt();
}

void MoneyCounterController::CreateMoneyPool() {
    RectTransform* icon = moneyIconTransform.Get();
    if (!icon) return;
    const Transform& from = icon->transform();
    const Image* image = icon->GetComponent<Image>();
    for (int i = 0; i < CoinCount; ++i) {
        // A copy of the template under the counter, placed as the template is under its parent.
        GameObject* coin = GameObject::Create(icon->gameObject()->name + " (coin)", &transform());
        coin->transform.SetLocalPosition(from.LocalPosition());
        coin->transform.SetLocalRotation(from.LocalRotation());
        auto* rect = coin->AddComponent<RectTransform>();
        rect->anchorMin = icon->anchorMin;
        rect->anchorMax = icon->anchorMax;
        rect->pivot = icon->pivot;
        rect->anchoredPosition = icon->anchoredPosition;
        rect->sizeDelta = icon->sizeDelta;
        if (image) {
            auto* copy = coin->AddComponent<Image>();
            copy->color = image->color;
            copy->shape = image->shape;
        }
        coin->transform.SetLocalScale({0, 0, 0});
        _moneyPool.push_back(rect);
    }
}

void MoneyCounterController::UiEventSo_OnMoneyAdded(int moneyCount) {
    // Rewards may overlap: each task has its own landing counters, while _inFlight holds the sum
    // for all of them.
    Tasks::Start(*this, ShowMoneys(moneyCount));
}

Task MoneyCounterController::ShowMoneys(int moneyCount) {
    // Rounded down, with the remainder left to the last coin. For 100 over 30 coins the share is
    // 3: 29 landings add 87 and the last adds 13. A reward of 20 gives a share of 0, and the last
    // coin brings all 20.
    const int increment = static_cast<int>(
        std::floor(static_cast<float>(moneyCount) / static_cast<float>(CoinCount)));
    // Every coin adds the same share to the label; the last to land adds what is left, so the
    // label climbs by exactly the amount the screen showed.
    // Saved now, whole: a program that ends while the coins fly keeps the reward.
    PlayerPrefsManager::SetMoneyCount(moneyCount);
    // Raised before the first wait, so that no label update can come between the save and this
    // line and show the money early.
    _inFlight += moneyCount;
    auto landed = std::make_shared<int>(0);
    auto left = std::make_shared<int>(moneyCount);
    const std::vector<Ref<RectTransform>> pool = _moneyPool;
    for (const auto& coin : pool) {
        RectTransform* rect = coin.Get();
        // A coin may be destroyed during the waits, so each one is looked up again when its turn
        // comes.
        if (!rect) continue;
        int x = Random::Range(-200, 200);
        int y = Random::Range(-200, 200);
        rect->anchoredPosition = {static_cast<float>(x), static_cast<float>(y)};
        Tweens::Scale(rect->transform(), {1, 1, 1}, 0.2f).SetEase(Ease::OutBack);
        // Staggers the pop-ups: 30 coins take 750 ms to appear.
        co_await WaitMs(25);
    }
    RectTransform* target = moneyImgRectTransform.Get();
    std::vector<Ref<RectTransform>> flying;
    for (const auto& coin : pool)
        if (coin.Get()) flying.push_back(coin);
    // With nothing to fly (no icon to fly to, no coins) the label takes the amount at once.
    if (!target || flying.empty()) {
        _inFlight -= moneyCount;
        UpdateMoneyTxt();
        co_return;
    }
    // Counts the coins that exist now and not CoinCount, since the last landing is recognised by
    // reaching this number.
    const int total = static_cast<int>(flying.size());
    for (const auto& coin : flying) {
        RectTransform* rect = coin.Get();
        if (!rect) continue;
        Transform& t = rect->transform();
        t.SetParent(&target->transform(), true);
        t.SetLocalScale({1, 1, 1});
        Tweens::Rotate(t, target->transform().LocalEulerAngles(), 0.15f, RotateMode::Shortest);
        Ref<MoneyCounterController> self(this);
        // Random durations mean coins land in a different order from their launch, so the callback
        // counts landings instead of relying on a coin's index.
        Tweens::Move(t, target->transform().Position(), Random::Range(0.2f, 0.5f))
            .SetEase(Ease::Linear)
            .OnComplete([self, coin, landed, left, increment, total] {
                // The last landing takes whatever is left, which makes the shares add up to
                // moneyCount exactly.
                const int share = ++*landed == total ? *left : increment;
                *left -= share;
                // Only the label depends on the counter; the haptic and the hiding of the coin go
                // ahead without it.
                if (MoneyCounterController* counter = self.Get()) {
                    counter->_inFlight -= share;
                    counter->UpdateMoneyTxt();
                }
                if (HapticManager* h = HapticManager::Instance.Get())
                    h->PlayHaptic(HapticPreset::SoftImpact);
                if (RectTransform* r = coin.Get()) r->transform().SetLocalScale({0, 0, 0});
            });
    }
}

void MoneyCounterController::UiEventSo_OnMoneySpent(int moneyCount) {
    // A second purchase while the first still counts down goes on from where the label stands.
    _spendCount.Kill();
    if (GamePause::Active()) {
        // The game stands still (the shop opened from the settings of a paused level): nothing
        // would count or jolt, so the label takes the new balance at once.
        _spentShown = 0;
        UpdateMoneyTxt();
    } else {
        const float from = _spentShown + static_cast<float>(moneyCount);
        _spentShown = from;
        UpdateMoneyTxt();
        Ref<MoneyCounterController> self(this);
        _spendCount = Tweens::Value(from, 0.0f, SpendSeconds, [self](float left) {
                          if (MoneyCounterController* counter = self.Get()) {
                              counter->_spentShown = left;
                              counter->UpdateMoneyTxt();
                          }
                      }).SetEase(Ease::OutQuad);
        if (RectTransform* icon = moneyImgRectTransform.Get()) {
            Tweens::KillTweensOf(icon->transform());
            icon->transform().SetLocalScale({1, 1, 1});
            Tweens::PunchScale(icon->transform(), {-0.25f, -0.25f, 0}, 0.4f, 2, 0.5f);
        }
    }
    if (Text* t = spentTxt.Get()) t->text = "-" + GetAmountText(moneyCount);
    // The tag shows the amount, then fades; under a pause it stays up until the game runs again.
    if (CanvasGroup* g = spentGroup.Get()) {
        Tweens::KillTweensOf(*g);
        g->alpha = 1;
        Tweens::Fade(*g, 0.0f, 0.6f).SetDelay(SpendSeconds).SetEase(Ease::Linear);
    }
    if (HapticManager* h = HapticManager::Instance.Get()) h->PlayHaptic(HapticPreset::SoftImpact);
}

void MoneyCounterController::UpdateMoneyTxt() {
    if (Text* t = moneyTxt.Get())
        t->text = GetMoneyText(PlayerPrefsManager::GetMoneyCount() - static_cast<float>(_inFlight) +
                               _spentShown);
}

std::string MoneyCounterController::GetAmountText(int amount) {
    std::string digits = std::to_string(amount < 0 ? -static_cast<int64_t>(amount) : amount);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return amount < 0 ? "-" + digits : digits;
}

std::string MoneyCounterController::GetMoneyText(float money) {
    // Below a thousand the number is printed unshortened, and negative balances of any size also
    // end here.
    if (money < 1000.0f) return fmt::format("{}", money);
    if (money < 1000000.0f) return fmt::format("{:.2f}K", money / 1000.0f);
    if (money < 1000000000.0f) return fmt::format("{:.2f}M", money / 1000000.0f);
    // NaN fails every comparison above, so it is caught here before the billions format.
    if (std::isnan(money)) return "NaNB";
    return fmt::format("{:.2f}B", money / 1000000000.0f);
}
