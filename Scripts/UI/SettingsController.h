#pragma once
// The settings panel, opened by the gear in the top bar or from the pause panel: sound,
// haptics and the countdown ("Timer") switches, "Privacy choices" (the consent form again,
// whose new answer goes with every ad request from then on; its label says so when the form
// can't be fetched), the theme shop (its page over the settings; closed, it leaves them as they
// were) and, where the build can end itself, quit. Each switch is stored the moment it is
// pressed and shows its state as its label ("On", "Off") and colour.
//
// Opened during a level, the level is paused first (PauseController), and closing the panel
// leaves the player on the pause panel, never straight back in a running clock. Before the
// level has started (the run's tap-to-start screen) it opens over the waiting level as it is.
// The gear is drawn unusable where the settings can't open (PauseController::CanOpenSettings).
// The panel is hidden at scale zero. Its entries stand in one column from entriesTop down, in
// the order of `entries`, closed up over those the device does not offer (no vibration switch
// where it can't vibrate, no quit where the build can't quit).

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/Button.h"

class AdEventSo;
class PauseController;
class RectTransform;
class Text;
class ThemeShopController;
class UIEventSo;

class SettingsController : public Component {
public:
    UIEventSo* uiEventSo = nullptr;
    AdEventSo* adEventSo = nullptr;
    Ref<Button> settingsButton;  // the gear in the top bar
    Ref<Button> closeButton;
    Ref<Button> soundButton;
    Ref<Button> hapticButton;
    Ref<Button> timerButton;
    Ref<Button> privacyButton;
    Ref<Text> privacyTxt;    // the button's label: says so when the choices can't be fetched
    Ref<Button> shopButton;  // shown only where the scene has a shop
    Ref<Button> quitButton;  // shown only where the build can quit
    Ref<ThemeShopController> themeShop;
    Ref<PauseController> pauseController;
    // The column's rows, top first; each button above is in one of them.
    std::vector<RectTransform*> entries;
    float entriesTop = 0;
    float entriesGap = 0;
    // A switch's colour while on and while off.
    glm::vec4 onColor{0, 0.5f, 0, 1};
    glm::vec4 offColor{0.4f, 0.4f, 0.4f, 1};

    void Awake() override;
    void Start() override;
    void Update() override;

    bool IsOpen() const;
    void Open();
    void Close();
    // What each switch shows now.
    bool ShowsSoundOn() const { return _soundOn; }
    bool ShowsHapticOn() const { return _hapticOn; }
    bool ShowsTimerOn() const { return _timerOn; }
    static constexpr const char* OnText = "On";
    static constexpr const char* OffText = "Off";
    static constexpr const char* PrivacyText = "Privacy choices";
    static constexpr const char* PrivacyUnavailableText = "Privacy choices can't load now";

private:
    void OnSettingsButtonClicked();
    void OnCloseButtonClicked();
    void OnSoundButtonClicked();
    void OnHapticButtonClicked();
    void OnTimerButtonClicked();
    void OnPrivacyButtonClicked();
    void OnPrivacyChoicesUnavailable();
    void OnShopButtonClicked();
    void OnQuitButtonClicked();
    void ShowSwitch(const Ref<Button>& button, bool on);
    RectTransform* EntryOf(const Ref<Button>& button) const;
    void ShowEntry(const Ref<Button>& button, bool shown);
    void StackEntries();
    void ShowAll();

    bool _soundOn = true;
    bool _hapticOn = true;
    bool _timerOn = true;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
