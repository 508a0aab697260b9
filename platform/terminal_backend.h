#pragma once
// The real backend: the screen on a terminal, keys and mouse reports from it, the system clock
// and the terminal bell. ncursesw sets the terminal up, reads its input and knows its
// description; the screen itself the backend writes in the description's sequences, each
// update as one write, so that a page of the list travels as one piece (also over ssh, where
// every write may become a packet). The terminal runs raw (Ctrl+C is a key like any other) and
// is restored at the end of the program, when the backend is destroyed and on a fatal signal.
// One terminal backend exists at a time.

#include <termios.h>

#include <memory>
#include <optional>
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
    // The description's strings the screen is written with; the parameterised ones as stored.
    struct Sequences {
        std::string moveTo, attributes, attributesOff, bold, blink, reverse;
        std::string foreground, background, clear, cursorHidden, cursorShown;
    };
    TerminalBackend(const TerminalConnection& connection, std::unique_ptr<Curses> curses,
                    const termios& shellSettings);

    void paintAll();
    void clearTerminal();
    void writeRun(int row, int column, int length);
    void moveTo(int row, int column);
    void useStyle(const CellStyle& style);
    void updateCursor(bool cellsWritten);
    void showNotice();
    void flushOutput();
    void writeToTerminal(std::string_view bytes);
    void restoreTerminal();

    TerminalConnection connection_;
    std::unique_ptr<Curses> curses_;
    termios shellSettings_;
    Sequences sequences_;
    int colours_ = 0;                 // colours the screen is written in; 0 without colours
    bool lastCellScrolls_ = false;    // writing the bottom-right cell would scroll the terminal
    std::string output_;              // the update being put together, written at once
    std::optional<CellStyle> style_;  // the style the terminal writes in; empty when unknown
    std::vector<ResolvedKey> namedKeys_;
    ScreenImage shown_;         // the last image presented
    bool painted_ = false;      // the terminal shows shown_ cell for cell
    bool noticeShown_ = false;  // the too-small notice is on the terminal
    int cursorState_ = -1;      // cursor last sent as shown (1) or hidden (0); -1 unknown
    int cursorColumn_ = 0, cursorRow_ = 0;  // where the terminal's cursor is; 0 unknown
    uint16_t mouseButtons_ = 0;
    bool reportMotion_ = false;     // the terminal can send motion reports
    bool motionRequested_ = false;  // and was asked for them
    bool insertActive_ = false;     // the BIOS insert toggle, flipped by every Ins key
    bool restored_ = false;
};

}  // namespace rz
