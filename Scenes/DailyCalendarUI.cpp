// The start screen's way to the puzzle of the day: a button in the top bar, and the calendar
// it opens, laid out on the 1080 x 1920 reference screen.
#include "Platform/Core/SharedAssets.h"
#include "Platform/UI/SafeArea.h"
#include "Scenes/GameScenes.h"
#include "Scenes/UIBuilder.h"
#include "Scripts/Data/DailyEventSo.h"
#include "Scripts/UI/DailyCalendarController.h"

using namespace ui;

namespace {
constexpr float CellWidth = 116, CellHeight = 100;
constexpr float ColumnStep = 128, RowStep = 112;
constexpr float GridTop = -470;  // the first week's centre, from the panel's top
constexpr const char* WeekdayLetters[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};

float ColumnX(int column) {
    return (static_cast<float>(column) - 3.0f) * ColumnStep;
}

// A cross of two bars: the calendar's close mark.
void CloseMark(Transform* parent) {
    for (float degrees : {45.0f, -45.0f}) {
        GameObject* bar = Box("Bar", parent, Center, {0, 0}, {10, 52});
        bar->transform.SetLocalEulerAngles({0, 0, degrees});
        AddImage(bar, White, Rounded)->cornerRadius = 5;
    }
}

// The button's face: a small calendar page, two rings on its top edge.
void CalendarIcon(Transform* parent, Vector2 at) {
    GameObject* page = Box("Icon", parent, Center, at, {60, 56});
    AddImage(page, White, Rounded)->cornerRadius = 10;
    AddImage(Box("Header", &page->transform, Top, {0, 0}, {60, 18}), Accent, Rounded)
        ->cornerRadius = 8;
    for (float x : {-15.0f, 15.0f})
        AddImage(Box("Ring", &page->transform, Top, {x, 10}, {8, 18}), Ink, Rounded)->cornerRadius =
            4;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            AddImage(Box("Day", &page->transform, Center, {-16.0f + 16.0f * c, -4.0f - 14.0f * r},
                         {10, 8}),
                     Quiet);
}
}  // namespace

void BuildDailyCalendar(Transform* startScreen) {
    auto* dailyEventSo = &SharedAssets::Get<DailyEventSo>();

    // In the top bar's middle, where the countdown stands once the level starts: clear of the
    // board on every screen shape, and of the notch as the bar is.
    GameObject* safe = Box("SafeArea", startScreen, Fill, {0, 0}, {0, 0});
    safe->AddComponent<SafeArea>();
    // As wide as the countdown's place between the level's number and the money.
    auto open =
        MakeButton("DailyButton", &safe->transform, Top, {0, -40}, {220, 110}, Panel, "", 52);
    CalendarIcon(&open.object->transform, {-62, 2});
    AddText(Box("Label", &open.object->transform, Center, {34, 0}, {140, 100}), "Daily", 48,
            Accent);
    GameObject* dot = Box("Dot", &open.object->transform, TopRight, {8, 10}, {36, 36});
    Image* dotImage = AddImage(dot, VideoBadge, QuadShape::Circle);

    // The calendar: a shade over the whole screen, so that no press starts the level under it.
    GameObject* calendar = Box("DailyCalendar", startScreen, Fill, {0, 0}, {0, 0});
    auto* group = calendar->AddComponent<CanvasGroup>();
    AddImage(calendar, Shade)->raycastTarget = true;
    GameObject* panel = Box("Page", &calendar->transform, Center, {0, 20}, {980, 1500});
    AddImage(panel, {0.10f, 0.12f, 0.20f, 1}, Rounded)->cornerRadius = 48;

    Label(&Box("Title", &panel->transform, Top, {0, -50}, {760, 110})->transform, "Daily puzzle",
          88, Accent);
    auto close =
        MakeButton("CloseButton", &panel->transform, TopRight, {-30, -30}, {110, 110}, Quiet, "");
    close.object->GetComponent<Image>()->cornerRadius = 55;
    CloseMark(&close.object->transform);
    Text* month = Label(&Box("Month", &panel->transform, Top, {0, -180}, {900, 80})->transform, "",
                        58, White);
    Text* today = Label(&Box("Today", &panel->transform, Top, {0, -262}, {900, 64})->transform, "",
                        42, {0.75f, 0.78f, 0.88f, 1});

    for (int c = 0; c < 7; ++c)
        Label(&Box(std::string("Weekday") + WeekdayLetters[c], &panel->transform, Top,
                   {ColumnX(c), -352}, {CellWidth, 56})
                   ->transform,
              WeekdayLetters[c], 38, {0.62f, 0.65f, 0.74f, 1});

    auto* controller = calendar->AddComponent<DailyCalendarController>();
    for (int week = 0; week < DailyCalendarController::Weeks; ++week)
        for (int c = 0; c < 7; ++c) {
            GameObject* cell =
                Box("Day", &panel->transform, Top,
                    {ColumnX(c), GridTop - RowStep * static_cast<float>(week) + CellHeight * 0.5f},
                    {CellWidth, CellHeight});
            Image* ring = AddImage(cell, Accent, Rounded);
            ring->cornerRadius = 22;
            GameObject* inner = Box("Back", &cell->transform, Fill, {0, 0}, {-12, -12});
            Image* back = AddImage(inner, Panel, Rounded);
            back->cornerRadius = 17;
            Text* number = Label(&cell->transform, "", 46, White);
            controller->days.push_back({ring, back, number});
        }

    Text* streak = Label(&Box("Streak", &panel->transform, Bottom, {0, 250}, {900, 80})->transform,
                         "", 52, Accent);
    auto play =
        MakeButton("PlayButton", &panel->transform, Bottom, {0, 60}, {600, 160}, Go, "Play", 68);

    controller->dailyEventSo = dailyEventSo;
    controller->canvasGroup = group;
    controller->dailyButton = open.button;
    controller->dailyButtonDot = dotImage;
    controller->playButton = play.button;
    controller->closeButton = close.button;
    controller->monthTxt = month;
    controller->todayTxt = today;
    controller->streakTxt = streak;
    controller->playTxt = play.label;
}
