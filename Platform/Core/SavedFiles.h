#pragma once
// The files a program keeps between runs (saved progress, the consent answer, the analytics
// log) live on disk on the desktop. In a browser page the file system is memory: the page
// copies the data folder to the browser's storage each time it is told that a file there
// changed (Program/web/storage.js), so the copy is always a state the program really had.
//
// Whether saving works is the player's business too: losing a session's progress unseen is
// worse than being told. Whatever keeps the files (the store's writer; in a page, the
// browser's storage) reports here on the main thread, and the game takes from here what to
// tell the player (TakeNotice), each once: a run of failures is one notice however often it
// comes back, saving that works again after it one more, and "nothing will be kept" one for
// the run. The page's script makes the same calls through the program's export for it
// (Program/Main.cpp). The state belongs to the running engine; a report made while none runs
// is dropped.

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Core/RunState.h"

namespace SavedFiles {
// Called once a change to a file in the data folder is whole: after the rename that puts a new
// file in place, or after a whole append, never part way through a write. Nothing to do where
// the files are on disk.
void Changed();

enum class Saving {
    Works,    // as it should
    Failing,  // the latest write failed; the next change tries again
    NotKept,  // nothing of this run will be kept (no storage, a store that can't be used)
};

// Something to tell the player; the reason is in a player's words ("the storage is full").
struct Notice {
    enum class Kind { Failed, WorksAgain, NotKept } kind;
    std::string reason;  // empty for WorksAgain
};

// A write of the saved progress failed. Only the first of a run of failures is told.
void SavingFailed(std::string_view reason);
// A write worked: after failures, that is told once.
void SavingWorks();
// Nothing of this run will be kept, whatever comes next; told once for the run.
void WillNotBeKept(std::string_view reason);

Saving Current();
// Why the data folder can't be written or read, from an errno, in a player's words.
std::string PlainReason(int err);
// The oldest notice not yet taken, if any.
std::optional<Notice> TakeNotice();
}  // namespace SavedFiles

// The saving state of one run (the Engine holds it; see RunState.h).
struct SavedFilesState {
    SavedFiles::Saving saving = SavedFiles::Saving::Works;
    // Few: one per change of state, and the oldest go first past a handful.
    std::deque<SavedFiles::Notice> notices;
};
