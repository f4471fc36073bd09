// threadlock in the page: the player's window on a WebGL 2 canvas. It starts as the desktop
// game does (ProgramStart.h), then hands the run to the browser's animation frames, which
// drive it after main returns.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <emscripten/emscripten.h>

#include "Levels/DailyPuzzle.h"
#include "Platform/App/ServiceOverlay.h"
#include "Platform/App/WebDriver.h"
#include "Platform/Core/SavedFiles.h"
#include "Program/ProgramStart.h"
#include "Runner/RunnerView.h"
#include "Scripts/UI/SaveNoticeController.h"

namespace {
// The page keeps the run and its driver after main returns; its animation frames drive them.
std::unique_ptr<HeadlessRunner> pageRun;
std::unique_ptr<WebDriver> pageDriver;
}  // namespace

// The page's test hook (tests/Web/page.cjs): the level scene as a player sees it, with the
// screen points of its screws and buttons (Runner/RunnerView.h), and those of the services'
// overlays shown now ("overlays": "consent.accept", "consent.decline", "ad.close"), and the
// notice about saving while one shows ("notice": its text and opacity), as JSON. It only looks.
extern "C" EMSCRIPTEN_KEEPALIVE const char* threadlock_view() {
    nlohmann::ordered_json view = RunnerView::Take();
    const ServiceOverlay::Layout overlay = ServiceOverlay::Current();
    auto& overlays = view["overlays"] = nlohmann::ordered_json::object();
    if (overlay.adShowing) overlays["ad.close"] = RunnerView::Point(overlay.adClose.Center());
    if (overlay.consentShowing) {
        overlays["consent.accept"] = RunnerView::Point(overlay.consentAccept.Center());
        overlays["consent.decline"] = RunnerView::Point(overlay.consentDecline.Center());
    }
    if (const SaveNoticeController* notice = SaveNoticeController::Instance.Get();
        notice && notice->IsShowing() && notice->noticeTxt && notice->canvasGroup)
        view["notice"] = {{"text", notice->noticeTxt->text}, {"alpha", notice->canvasGroup->alpha}};
    static std::string text;
    text = view.dump();
    return text.c_str();
}

// The page's storage (web/storage.js) tells the game what becomes of its writes, for the
// player to be told (Platform/Core/SavedFiles.h), once the game has started:
//   Module.ccall('threadlock_saving', null, ['number', 'string'], [what, reason])
// what: 0 saving works again, 1 a write failed, 2 nothing of this visit will be kept; reason in
// a player's words ("the browser's storage for this site is full").
extern "C" EMSCRIPTEN_KEEPALIVE void threadlock_saving(int what, const char* reason) {
    const std::string_view why = reason ? reason : "";
    if (what == 0) SavedFiles::SavingWorks();
    if (what == 1) SavedFiles::SavingFailed(why);
    if (what == 2) SavedFiles::WillNotBeKept(why);
}

// For the same hook: the canvas read back in the next animation frame holds that frame's
// drawing, even when nothing changed since the last one.
extern "C" EMSCRIPTEN_KEEPALIVE void threadlock_redraw() {
    if (pageDriver) pageDriver->RedrawNextFrame();
}

// For the same hook: the puzzle of the day of a date ("2027-01-04") as the level library
// makes it in the page (DailyPuzzle::Describe), to be held to the boards the native builds
// make (tests/Levels/DailyBoards.txt); "error: ..." when it makes none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* threadlock_daily(const char* date) {
    static std::string text;
    std::string error = "not a date";
    std::optional<GeneratedLevel> made;
    if (auto day = CalendarDate::Parse(date ? date : "")) made = DailyPuzzle::Make(*day, &error);
    text = made ? DailyPuzzle::Describe(*made) : "error: " + error;
    return text.c_str();
}

int main(int argc, char** argv) {
    int status = 0;
    // The page's data folder, kept in the browser's storage (web/storage.js).
    auto start =
        ProgramStart::Begin(std::vector<std::string>(argv + 1, argv + argc), "/data", true, status);
    if (!start) return status;
    pageDriver =
        std::make_unique<WebDriver>(start->run->GetEngine(), WebConfig{.render = start->render});
    std::string error;
    if (!pageDriver->Init(error)) {
        std::fprintf(stderr, "threadlock: can't draw in the page: %s\n", error.c_str());
        pageDriver.reset();
        return start->run->Finish(1);
    }
    pageRun = std::move(start->run);
    emscripten_set_main_loop_arg([](void* driver) { static_cast<WebDriver*>(driver)->Frame(); },
                                 pageDriver.get(), 0, false);
    return 0;
}
