#pragma once
// The files a program keeps between runs (saved progress, the consent answer, the analytics
// log) live on disk on the desktop. In a browser page the file system is memory: the page
// copies the data folder to the browser's storage each time it is told that a file there
// changed (Program/web/storage.js), so the copy is always a state the program really had.

namespace SavedFiles {
// Called once a change to a file in the data folder is whole: after the rename that puts a new
// file in place, or after a whole append, never part way through a write. Nothing to do where
// the files are on disk.
void Changed();
}  // namespace SavedFiles
