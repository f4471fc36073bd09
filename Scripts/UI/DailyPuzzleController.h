#pragma once
// The puzzle of the day in the level scene. While the run plays it (DailyPuzzleManager), the
// win stores the day as solved and the coins that the win screen hands to the counter store
// it as paid, each raised on the daily channel after it is stored. The screens say so: the win
// screen's title is the day's, and the lose screen offers no skip (there is no next day to
// skip to) but a retry and a way back to the calendar.
//
// On the main levels it does nothing and its back button stays hidden.

#include <string_view>
#include <vector>

#include "Platform/Core/CalendarDate.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"

class DailyEventSo;
class LevelDataSo;
class LevelEventSo;
class LevelFailScreenController;
class UIEventSo;

class DailyPuzzleController : public Component {
public:
    LevelEventSo* levelEventSo = nullptr;
    UIEventSo* uiEventSo = nullptr;
    DailyEventSo* dailyEventSo = nullptr;
    // The win screen's title.
    Ref<Text> winTitleTxt;
    // The lose screen: its skip is hidden and its retry takes the skip's place.
    Ref<LevelFailScreenController> levelFailScreen;
    // On the lose screen, under the retry: back to the calendar.
    Ref<Button> backButton;
    // What the retry wears once it is the lose screen's first choice; none when alpha is 0.
    glm::vec4 retryColor{0, 0, 0, 0};

    static constexpr std::string_view WinTitle = "Daily solved!";

    void Start() override;

private:
    void LevelEventSo_OnLevelDataSelected(const LevelDataSo* levelDataSo);
    void LevelEventSo_OnLevelCompleted(int reward);
    void LevelEventSo_OnLevelFailed();
    void UiEventSo_OnMoneyAdded(int money);
    void UiEventSo_OnRestartLevelButtonClicked();
    void OnBackButtonClicked();

    // Set when the level chosen is the day's puzzle.
    bool _daily = false;
    CalendarDate _date;
    bool _won = false;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
