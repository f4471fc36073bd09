#include "Scripts/UI/SettingsController.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Services/Haptics.h"
#include "Scripts/Managers/HapticManager.h"
#include "Scripts/Managers/PlayerPrefsManager.h"

void SettingsController::Start() {
    if (Button* b = hapticButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&SettingsController::OnHapticButtonClicked>(this));
    Show(PlayerPrefsManager::GetHapticStatus());
    // A switch that would change nothing is not offered; the stored choice stays as it is,
    // for a device that can vibrate.
    if (!Haptics::CanVibrate())
        if (Button* b = hapticButton.Get()) b->gameObject()->SetActive(false);
}

void SettingsController::OnHapticButtonClicked() {
    if (HapticManager* h = HapticManager::Instance.Get()) Show(h->ToggleHapticStatus());
}

void SettingsController::Show(bool on) {
    if (RectTransform* icon = hapticOnIcon.Get()) icon->gameObject()->SetActive(on);
    if (RectTransform* icon = hapticOffIcon.Get()) icon->gameObject()->SetActive(!on);
}
