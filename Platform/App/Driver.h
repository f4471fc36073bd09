#pragma once
// The contract every driver keeps (headless, window, offscreen and the browser's, WebDriver), so
// that the program sets a run up once and then hands it to whichever driver it was asked for:
//
//   Init      makes what the driver needs (a window, a renderer, sound); false and a message
//             when it can't, leaving nothing behind;
//   Frame     one pass, called from outside the driver: its input, one engine step at its
//             step (a covered one under a full-screen advertisement, Engine.h), its picture;
//   Shutdown  lets go of what Init made; safe to call more than once, and the destructor
//             calls it.
//
// The loop that calls Frame is not the driver's: on the desktop it is RunDriver below, in a
// browser the page's animation frame. No driver quits the engine; the run's owner does once
// the frames are done, so quit hooks run the same way whatever drove the frames.

#include <cstdint>
#include <string>

class Engine;

class Driver {
public:
    virtual ~Driver() = default;
    virtual bool Init(std::string& error) = 0;
    virtual void Frame() = 0;
    virtual void Shutdown() = 0;
};

// Calls driver.Frame() until the engine has quit, a quit signal came (QuitSignals.h) or run
// time has reached seconds (no limit when it is infinite or beyond what the clock holds).
// Returns the number of steps run, covered ones included.
int64_t RunDriver(Engine& engine, Driver& driver, double seconds);
