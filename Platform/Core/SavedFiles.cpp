/*
 * Tracks whether saving works as one of three states and queues a notice for the player at each
 * change. Works and Failing alternate as writes fail and succeed, while NotKept is final because
 * no report leads out of it. Taking a notice leaves the state alone, so Current can still say
 * Failing after the player has been told.
 */
#include "Platform/Core/SavedFiles.h"

#include <cerrno>
#include <string>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {
constexpr size_t MaxNotices = 4;

void Tell(SavedFilesState& s, SavedFiles::Notice::Kind kind, std::string_view reason) {
    // With four waiting, a fifth pushes out the oldest, so the latest state is still told.
    if (s.notices.size() >= MaxNotices) s.notices.pop_front();
    s.notices.push_back({kind, std::string(reason)});
}
}  // namespace

void SavedFiles::Changed() {
#ifdef __EMSCRIPTEN__
    // Does nothing if the page has not set up its storage object.
    EM_ASM({
        if (Module.dataStorage) Module.dataStorage.changed();
    });
#endif
}

void SavedFiles::SavingFailed(std::string_view reason) {
    SavedFilesState* s = RunState<SavedFilesState>::Find();
    // Only the step from Works is told: three failures in a row queue one notice, with the first
    // one's reason.
    if (!s || s->saving != Saving::Works) return;
    s->saving = Saving::Failing;
    Tell(*s, Notice::Kind::Failed, reason);
}

void SavedFiles::SavingWorks() {
    SavedFilesState* s = RunState<SavedFilesState>::Find();
    if (!s || s->saving != Saving::Failing) return;
    s->saving = Saving::Works;
    Tell(*s, Notice::Kind::WorksAgain, {});
}

void SavedFiles::WillNotBeKept(std::string_view reason) {
    SavedFilesState* s = RunState<SavedFilesState>::Find();
    // Overrides Failing as well as Works, so a Failed notice may still be waiting ahead of this
    // one.
    if (!s || s->saving == Saving::NotKept) return;
    s->saving = Saving::NotKept;
    Tell(*s, Notice::Kind::NotKept, reason);
}

SavedFiles::Saving SavedFiles::Current() {
    const SavedFilesState* s = RunState<SavedFilesState>::Find();
    return s ? s->saving : Saving::Works;
}

std::string SavedFiles::PlainReason(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "the device's storage is full";
        case EROFS:
            return "the storage is read-only";
        case EACCES:
        case EPERM:
            return "the game isn't allowed to use its data folder";
        case EMFILE:
        case ENFILE:
            return "too many files are open";
        case EIO:
            return "the storage reports an error";
        case ENOENT:
            return "the game's data folder is gone";
        default:
            return "the game's data folder can't be used";
    }
}

std::optional<SavedFiles::Notice> SavedFiles::TakeNotice() {
    SavedFilesState* s = RunState<SavedFilesState>::Find();
    if (!s || s->notices.empty()) return std::nullopt;
    Notice n = std::move(s->notices.front());
    s->notices.pop_front();
    return n;
}
