/*
 * Draws the settings panel from the stored choices and writes each press straight back. Start
 * wires the buttons, drops the rows that don't apply and stacks the rest, in that order. Open and
 * Close only change the scale, so the component keeps running and keeps its subscriptions while
 * hidden. The sound and haptic switches go through their managers, the timer switch through
 * PlayerPrefsManager, and ShowSwitch draws all three.
 */
#include "Scripts/UI/SettingsController.h"

#include "Platform/App/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Services/Haptics.h"
#include "Platform/Services/RuntimePlatform.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"
#include "Scripts/Data/AdEventSo.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/AudioManager.h"
#include "Scripts/Managers/HapticManager.h"
#include "Scripts/Managers/PlayerPrefsManager.h"
#include "Scripts/UI/PauseController.h"
#include "Scripts/UI/ThemeShopController.h"

void SettingsController::Awake() {
    transform().SetLocalScale({0, 0, 0});
}

void SettingsController::Start() {
    // Each button is optional: one the scene leaves unset is skipped, here and in the handlers'
    // drawing.
    if (Button* b = settingsButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&SettingsController::OnSettingsButtonClicked>(this));
    if (Button* b = closeButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&SettingsController::OnCloseButtonClicked>(this));
    if (Button* b = soundButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&SettingsController::OnSoundButtonClicked>(this));
    if (Button* b = hapticButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&SettingsController::OnHapticButtonClicked>(this));
    if (Button* b = timerButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&SettingsController::OnTimerButtonClicked>(this));
    if (Button* b = privacyButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&SettingsController::OnPrivacyButtonClicked>(this));
    if (adEventSo)
        _subscriptions.push_back(
            adEventSo->OnPrivacyChoicesUnavailable
                .Subscribe<&SettingsController::OnPrivacyChoicesUnavailable>(this));
    if (Button* b = shopButton.Get())
        _subscriptions.push_back(
            b->onClick.Subscribe<&SettingsController::OnShopButtonClicked>(this));
    ShowEntry(shopButton, themeShop.Get() != nullptr);
    if (Button* b = quitButton.Get()) {
        _subscriptions.push_back(
            b->onClick.Subscribe<&SettingsController::OnQuitButtonClicked>(this));
        // A page can't close itself, and a phone's apps are left, not quit.
        ShowEntry(quitButton,
                  Application::CanQuit() && RuntimePlatform::Current() == PlatformKind::Desktop);
    }
    // A switch that would change nothing is not offered; the stored choice stays as it is, for
    // a device that can vibrate.
    ShowEntry(hapticButton, Haptics::CanVibrate());
    // Runs after every ShowEntry above, because it reads which rows are active. Nothing calls it
    // later, so a row switched on or off after Start would not move the others.
    StackEntries();
    ShowAll();
}

// Finds the row a button stands in by climbing from the button through its parents until one is
// the row's own transform. The climb starts at the button itself, so a button may be its own row.
// Returns nullptr when the button is unset or in no row.
RectTransform* SettingsController::EntryOf(const Ref<Button>& button) const {
    const Button* b = button.Get();
    if (!b) return nullptr;
    for (RectTransform* entry : entries)
        for (const Transform* t = &b->transform(); t; t = t->Parent())
            if (t == &entry->transform()) return entry;
    return nullptr;
}

// Switches the whole row, so that a caption beside the button goes with it. A button outside every
// row is switched alone.
void SettingsController::ShowEntry(const Ref<Button>& button, bool shown) {
    if (RectTransform* entry = EntryOf(button))
        entry->gameObject()->SetActive(shown);
    else if (Button* b = button.Get())
        b->gameObject()->SetActive(shown);
}

void SettingsController::StackEntries() {
    // top is the upper edge of the next row, and y falls going down. With entriesTop 0, entriesGap
    // 20 and rows 100 high, the first row gets y -50 and top becomes -120, so the second gets y
    // -170. A hidden row is skipped before top moves, so it leaves no gap.
    float top = entriesTop;
    for (RectTransform* entry : entries) {
        if (!entry->gameObject()->ActiveSelf()) continue;
        entry->anchoredPosition.y = top - 0.5f * entry->sizeDelta.y;
        top -= entry->sizeDelta.y + entriesGap;
    }
}

void SettingsController::Update() {
    // Asked every frame, so the gear follows the pause state without an event. With no pause
    // controller it is always usable.
    const PauseController* pause = pauseController.Get();
    if (Button* b = settingsButton.Get()) b->interactable = !pause || pause->CanOpenSettings();
}

bool SettingsController::IsOpen() const {
    return transform().LocalScale().x != 0.0f;
}

void SettingsController::Open() {
    PauseController* pause = pauseController.Get();
    // Checked here as well as on the gear, since Open is public and can be called without a press
    // on it.
    if (pause && !pause->CanOpenSettings()) return;
    // During a level the clock stops first; before the start there is none to stop.
    if (pause) pause->Pause();
    // Clears the failure text an earlier try may have left.
    if (Text* label = privacyTxt.Get()) label->text = PrivacyText;
    // Reads the stored choices again, in case they changed while the panel was hidden.
    ShowAll();
    transform().SetLocalScale({1, 1, 1});
}

void SettingsController::Close() {
    // Only hides the panel. The pause that Open asked for is not ended here.
    transform().SetLocalScale({0, 0, 0});
}

void SettingsController::OnSettingsButtonClicked() {
    Open();
}

void SettingsController::OnCloseButtonClicked() {
    Close();
}

void SettingsController::OnSoundButtonClicked() {
    // The manager returns the new state. Without a manager the field keeps its value and the
    // switch is redrawn unchanged.
    if (AudioManager* audio = AudioManager::Instance.Get()) _soundOn = audio->ToggleSoundStatus();
    ShowSwitch(soundButton, _soundOn);
}

void SettingsController::OnHapticButtonClicked() {
    if (HapticManager* haptics = HapticManager::Instance.Get())
        _hapticOn = haptics->ToggleHapticStatus();
    ShowSwitch(hapticButton, _hapticOn);
}

void SettingsController::OnTimerButtonClicked() {
    // Flips the stored value rather than _timerOn, and stores it before raising the event, so a
    // listener that reads the preference finds the new state.
    _timerOn = !PlayerPrefsManager::GetTimerStatus();
    PlayerPrefsManager::SetTimerStatus(_timerOn);
    ShowSwitch(timerButton, _timerOn);
    if (uiEventSo) uiEventSo->InvokeTimerStatusChanged(_timerOn);
}

void SettingsController::OnPrivacyButtonClicked() {
    if (Text* label = privacyTxt.Get()) label->text = PrivacyText;  // asked again: a new try
    if (AdManager* ads = AdManager::Instance.Get()) ads->ShowPrivacyOptionsForm();
}

void SettingsController::OnPrivacyChoicesUnavailable() {
    // Stays on the label until the next press on the button or the next Open.
    if (Text* label = privacyTxt.Get()) label->text = PrivacyUnavailableText;
}

void SettingsController::OnShopButtonClicked() {
    if (ThemeShopController* shop = themeShop.Get()) shop->Open();
}

void SettingsController::OnQuitButtonClicked() {
    Application::Quit();
}

void SettingsController::ShowAll() {
    // Fills the fields before drawing, so what ShowsSoundOn and its siblings report matches the
    // switches on screen.
    _soundOn = PlayerPrefsManager::GetSoundEffectsStatus();
    _hapticOn = PlayerPrefsManager::GetHapticStatus();
    _timerOn = PlayerPrefsManager::GetTimerStatus();
    ShowSwitch(soundButton, _soundOn);
    ShowSwitch(hapticButton, _hapticOn);
    ShowSwitch(timerButton, _timerOn);
}

void SettingsController::ShowSwitch(const Ref<Button>& button, bool on) {
    Button* b = button.Get();
    if (!b) return;
    // The colour goes on the image of the button's own object, the word on a text found from it
    // downwards. Either may be missing.
    if (Image* image = b->gameObject()->GetComponent<Image>())
        image->color = on ? onColor : offColor;
    if (Text* label = b->gameObject()->GetComponentInChildren<Text>(true))
        label->text = on ? OnText : OffText;
}
