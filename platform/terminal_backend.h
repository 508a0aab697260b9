#pragma once
// The real backend: the screen on a terminal through ncursesw, keys and mouse reports from it,
// the system clock and the terminal bell. The terminal runs raw (Ctrl+C is a key like any
// other) and is restored at the end of the program, when the backend is destroyed and on a
// fatal signal. One terminal backend exists at a time.

#include <termios.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/terminal_display.h"
#include "platform/terminal_input.h"

namespace rz {

/// Where the terminal is: the standard streams unless a test hands in a pseudo-terminal.
struct TerminalConnection {
    int inputFd = 0;
    int outputFd = 1;
    std::string type;  // terminal type; empty = $TERM
};

class TerminalBackend : public Backend {
  public:
    /// Takes over the terminal; nullptr with a German message in errorText when the streams are
    /// no terminal or the terminal type is unknown.
    static std::unique_ptr<TerminalBackend> open(std::string& errorText,
                                                 const TerminalConnection& connection = {});
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    int availableRows() override;
    void present(const ScreenImage& image) override;
    void pollInput(Keyboard& keyboard, MouseDriver& mouse) override;
    void waitForInput(int timeoutMs) override;
    DateTime now() override;
    int64_t milliseconds() override;
    void sleepMs(int ms) override;
    void beep(int frequencyHz, int durationMs) override;
    [[noreturn]] void endProgram(int exitCode) override;

  private:
    struct Curses;  // the curses screen and streams, kept out of this header
    TerminalBackend(const TerminalConnection& connection, std::unique_ptr<Curses> curses,
                    const termios& shellSettings);

    void paintAll();
    void writeRun(int row, int column, int length);
    bool updateCursor();
    void showNotice();
    void refreshTerminal();
    void writeToTerminal(std::string_view bytes);
    void restoreTerminal();

    TerminalConnection connection_;
    std::unique_ptr<Curses> curses_;
    termios shellSettings_;
    TerminalColours colours_;
    std::vector<ResolvedKey> namedKeys_;
    ScreenImage shown_;         // the last image presented
    bool painted_ = false;      // the terminal shows shown_ cell for cell
    bool noticeShown_ = false;  // the too-small notice is on the terminal
    int cursorState_ = -1;      // curs_set value last sent; -1 unknown
    int cursorColumn_ = 0, cursorRow_ = 0;
    uint16_t mouseButtons_ = 0;
    bool reportMotion_ = false;     // the terminal can send motion reports
    bool motionRequested_ = false;  // and was asked for them
    bool insertActive_ = false;     // the BIOS insert toggle, flipped by every Ins key
    bool restored_ = false;
};

}  // namespace rz
