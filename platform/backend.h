#pragma once
// The seam between the program and the machine it runs on: display, input, clock, tones and
// the end of the program. TerminalBackend (ncursesw) serves the real program, HeadlessBackend
// serves tests with scripted input and a virtual clock.

#include <cstdint>

#include "platform/date_time.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/screen_image.h"

namespace rz {

/// Thrown by the headless backend's endProgram so that a test can see the exit code.
struct ProgramEnded {
    int code;
};

class Backend {
  public:
    virtual ~Backend() = default;

    /// Rows the display can show in the high-resolution mode: 50, 43 or 25.
    virtual int availableRows() = 0;

    /// Shows rows 1..image.rows; writes only what changed since the last call.
    virtual void present(const ScreenImage& image) = 0;

    /// Moves pending terminal input into the keyboard queue and the mouse driver; never blocks.
    virtual void pollInput(Keyboard& keyboard, MouseDriver& mouse) = 0;

    /// Blocks until input is pending or timeoutMs have passed (the headless backend advances
    /// its virtual clock instead of waiting).
    virtual void waitForInput(int timeoutMs) = 0;

    /// Date and time of day.
    virtual DateTime now() = 0;

    /// A monotonic millisecond count for short delays.
    virtual int64_t milliseconds() = 0;

    /// Pauses; the headless backend only advances its clock.
    virtual void sleepMs(int ms) = 0;

    /// A tone (the terminal bell where there is no speaker).
    virtual void beep(int frequencyHz, int durationMs) = 0;

    /// Restores the terminal and ends the process (headless: throws ProgramEnded).
    [[noreturn]] virtual void endProgram(int exitCode) = 0;
};

}  // namespace rz
