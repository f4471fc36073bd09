#include "Scripts/UI/DailyCalendarController.h"

#include "Levels/DailyPuzzle.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Core/Today.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UITweens.h"
#include "Scripts/Data/DailyEventSo.h"
#include "Scripts/Data/DailyPuzzleData.h"
#include "Scripts/Managers/DailyPuzzleManager.h"

namespace {
// How a day reads: solved days filled green, today ringed in gold, days gone by unsolved
// greyed, days to come dim and bare.
constexpr glm::vec4 SolvedBack{0.11f, 0.50f, 0.24f, 1};
constexpr glm::vec4 MissedBack{0.20f, 0.22f, 0.30f, 1};
constexpr glm::vec4 TodayBack{0.16f, 0.18f, 0.28f, 1};
constexpr glm::vec4 ComingBack{0.13f, 0.15f, 0.23f, 1};
constexpr glm::vec4 BrightNumber{1, 1, 1, 1};
constexpr glm::vec4 MissedNumber{0.62f, 0.65f, 0.74f, 1};
constexpr glm::vec4 ComingNumber{0.42f, 0.45f, 0.55f, 1};
constexpr float OtherMonthAlpha = 0.4f;

constexpr const char* MonthNames[12] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
constexpr const char* WeekdayNames[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                         "Friday", "Saturday", "Sunday"};
}  // namespace

std::string DailyCalendarController::StreakText(int streak) {
    if (streak <= 0) return "Start a streak today";
    return "Streak: " + std::to_string(streak) + (streak == 1 ? " day" : " days");
}

std::string DailyCalendarController::MonthText(const CalendarDate& date) {
    const int m = date.month >= 1 && date.month <= 12 ? date.month : 1;
    return std::string(MonthNames[m - 1]) + " " + std::to_string(date.year);
}

void DailyCalendarController::Start() {
    auto listen = [this](const Ref<Button>& button, auto handler) {
        if (Button* b = button.Get()) _subscriptions.push_back(handler(*b));
    };
    listen(dailyButton, [this](Button& b) {
        return b.onClick.Subscribe<&DailyCalendarController::OnDailyButtonClicked>(this);
    });
    listen(playButton, [this](Button& b) {
        return b.onClick.Subscribe<&DailyCalendarController::OnPlayButtonClicked>(this);
    });
    listen(closeButton, [this](Button& b) {
        return b.onClick.Subscribe<&DailyCalendarController::OnCloseButtonClicked>(this);
    });
    transform().SetLocalScale({0, 0, 0});
    Refresh();
    // Back from the puzzle: show the day it marked (the start screen clears the flag a frame
    // later, when it opens on it too).
    if (SharedAssets::Get<DailyPuzzleData>().backToCalendar) Open();
}

void DailyCalendarController::Update() {
    // Past midnight, or the device's date moved: the calendar and the dot follow.
    if (Today::Date() != _today) Refresh();
}

bool DailyCalendarController::IsOpen() const {
    return transform().LocalScale().x != 0;
}

void DailyCalendarController::Open() {
    if (IsOpen()) return;
    Refresh();
    transform().SetLocalScale({1, 1, 1});
    if (CanvasGroup* g = canvasGroup.Get()) {
        g->alpha = 0;
        Tweens::Fade(*g, 1.0f, OpenSeconds).SetEase(Ease::Linear);
    }
    if (dailyEventSo) dailyEventSo->InvokeCalendarOpened();
}

void DailyCalendarController::Close() {
    if (!IsOpen()) return;
    if (CanvasGroup* g = canvasGroup.Get()) {
        Tweens::KillTweensOf(*g);
        g->alpha = 0;
    }
    transform().SetLocalScale({0, 0, 0});
    if (dailyEventSo) dailyEventSo->InvokeCalendarClosed();
}

void DailyCalendarController::OnDailyButtonClicked() {
    if (!_starting) Open();
}

void DailyCalendarController::OnCloseButtonClicked() {
    if (!_starting) Close();
}

void DailyCalendarController::OnPlayButtonClicked() {
    // A day is played until its coins are paid, and never after: moving the date back to it
    // finds the button unusable.
    if (_starting || DailyPuzzleManager::IsPaid(_today)) return;
    _starting = true;
    for (const Ref<Button>* b : {&playButton, &closeButton, &dailyButton})
        if (Button* button = b->Get()) button->interactable = false;
    DailyPuzzleManager::Begin(_today);
    if (dailyEventSo) dailyEventSo->InvokeDailyPuzzleStarted(_today.Compact());
}

void DailyCalendarController::Refresh() {
    _today = Today::Date();
    const bool solved = DailyPuzzleManager::IsSolved(_today);
    const bool paid = DailyPuzzleManager::IsPaid(_today);
    if (Image* dot = dailyButtonDot.Get()) dot->SetEnabled(!solved);
    if (Text* t = monthTxt.Get()) t->text = MonthText(_today);
    if (Text* t = todayTxt.Get())
        t->text = paid ? std::string("Solved! A new puzzle comes tomorrow")
                       : std::string(WeekdayNames[_today.Weekday()]) +
                             "'s puzzle: " + DailyPuzzle::PlanFor(_today.Weekday()).difficulty;
    if (Text* t = streakTxt.Get()) t->text = StreakText(DailyPuzzleManager::Streak(_today));
    if (Text* t = playTxt.Get()) t->text = paid ? "Solved \u2713" : solved ? "Play again" : "Play";
    if (Button* b = playButton.Get()) b->interactable = !paid && !_starting;

    // Six whole weeks from the Monday on or before the 1st: the days of the months around
    // stand dimmer, with their solved ones marked too, so that a streak reads across the turn
    // of the month.
    const CalendarDate first{_today.year, _today.month, 1};
    const int64_t start = first.DayNumber() - first.Weekday();
    for (size_t i = 0; i < days.size(); ++i) {
        const DayCell& cell = days[i];
        const CalendarDate date = CalendarDate::FromDayNumber(start + static_cast<int64_t>(i));
        const bool inMonth = date.month == _today.month;
        const bool done = DailyPuzzleManager::IsSolved(date);
        const bool isToday = date == _today;
        const bool gone = date < _today;
        if (Image* ring = cell.ring.Get()) ring->SetEnabled(isToday);
        if (Image* back = cell.back.Get()) {
            glm::vec4 color = done      ? SolvedBack
                              : isToday ? TodayBack
                              : gone    ? MissedBack
                                        : ComingBack;
            if (!inMonth) color.a = OtherMonthAlpha;
            back->color = color;
        }
        if (Text* number = cell.number.Get()) {
            number->text = std::to_string(date.day);
            glm::vec4 color = done || isToday ? BrightNumber : gone ? MissedNumber : ComingNumber;
            if (!inMonth) color.a = OtherMonthAlpha;
            number->color = color;
        }
    }
}
