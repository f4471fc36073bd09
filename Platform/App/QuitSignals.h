#pragma once
// Signals that end a run the way quitting does: SIGTERM, SIGINT, SIGHUP and SIGPIPE (a reader
// of the trace that went away). Without this they killed the program mid-frame: the trace cut
// inside a line, the store a change behind, the window gone on a hang-up.
//
// The handler only notes the first signal (async-signal-safe); the desktop's frame loop
// (RunDriver) stops at the end of the frame it is in, and the run's owner quits on the main
// thread as after its last frame: quit hooks, the store written, the trace closed whole; the
// program then exits with 128 + the signal's number, as a shell reports a killed one. A second
// SIGTERM, SIGINT or SIGHUP while quitting ends the program at once, as before; later SIGPIPEs
// are only noted, so the write that met the closed pipe fails (EPIPE) and is reported.
// Signals the program was started with ignored (nohup) stay ignored.

namespace QuitSignals {
// Puts the handlers in place; call once, first thing in main.
void Install();
// The number of the first signal received since Install, or 0.
int Received();
// "SIGTERM" and the like.
const char* Name(int signal);
}  // namespace QuitSignals
