#pragma once
// A backend for tests: no terminal, a script of input events and a virtual clock.
//
// The script is a queue of events that the program receives as it polls: each pollInput runs
// the inspections at the front of the queue, then delivers at most one input event (a key word
// into the keyboard queue, a pasted text, or one mouse report into the mouse driver). A click is
// two reports, press and release. An idle period is virtual time the user lets pass: waitForInput
// and sleepMs use it up. Nothing sleeps for real.
//
// When the program waits for input (waitForInput) while the script has run dry, the backend
// throws ScriptRunDry at once, so a test cannot hang: script idle(15000) to let a 15-second
// time-out pass. A wait with timeout 0 is a mere look (the program still holds keys of its
// own); many of them in a row with nothing arriving also end in ScriptRunDry.
// endProgram throws ProgramEnded{code}.
//
// Typical use:
//     HeadlessBackend backend;
//     backend.type("j");                         // one key
//     backend.extendedKey(SCAN_F1);              // F1 (ui/key_codes.h has the scan codes)
//     backend.leftClick(29, 8);                  // 0-based cell, as the mouse reports it
//     backend.inspect([&] { /* look at the screen while the program waits */ });
//     backend.idle(15000);                       // 15 s of nothing

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace rz {

/// The program waits for input but the script holds none.
struct ScriptRunDry : std::runtime_error {
    explicit ScriptRunDry(
        const char* what = "the program waits for input, but the script has run dry")
        : std::runtime_error(what) {}
};

struct RecordedBeep {
    int frequencyHz = 0;
    int durationMs = 0;
    bool operator==(const RecordedBeep&) const = default;
};

class HeadlessBackend : public Backend {
  public:
    HeadlessBackend() = default;

    // ---- Script (events are delivered in the order they were added) ----

    /// A key word: scan code in the high byte, character in the low byte.
    void key(uint16_t keyWord, uint8_t shiftFlags = 0);
    /// An extended key (F-keys, cursor keys, ...): character 0 and the scan code.
    void extendedKey(uint8_t scanCode, uint8_t shiftFlags = 0);
    /// One key per character of UTF-8 text (converted to code page 437). "\r" is Enter,
    /// "\x1b" Esc, "\b" Backspace and "\t" Tab, with their PC scan codes.
    void type(std::string_view utf8);
    /// The same for text that is already code page 437.
    void typeCp437(std::string_view text);
    /// UTF-8 text that arrives at once, as a terminal passes on a paste: one poll delivers all
    /// its keys (key words as type gives them).
    void paste(std::string_view utf8);
    /// Press and release of a button (0 left, 1 right, 2 middle) at a 0-based text cell.
    void click(int column, int row, int button = 0, uint8_t shiftFlags = 0);
    void leftClick(int column, int row, uint8_t shiftFlags = 0) {
        click(column, row, 0, shiftFlags);
    }
    void rightClick(int column, int row, uint8_t shiftFlags = 0) {
        click(column, row, 1, shiftFlags);
    }
    void middleClick(int column, int row, uint8_t shiftFlags = 0) {
        click(column, row, 2, shiftFlags);
    }
    /// The pointer moves to a 0-based text cell with no button held.
    void moveMouse(int column, int row);
    /// The user does nothing for ms virtual milliseconds.
    void idle(int ms);
    /// Runs action when the program polls for input after every earlier event was delivered;
    /// for assertions on the screen while a window waits.
    void inspect(std::function<void()> action);
    /// Events not yet delivered (idle periods and inspections included).
    int pendingEvents() const { return static_cast<int>(script_.size()); }

    // ---- Test controls and records ----

    /// The virtual clock starts here (default 1 January 2000, 00:00:00).
    void setStartTime(const DateTime& start);
    int64_t elapsedMs() const { return elapsedMs_; }
    void setAvailableRows(int rows) { availableRows_ = rows; }
    const std::vector<RecordedBeep>& beeps() const { return beeps_; }
    int presentCount() const { return presentCount_; }
    /// The image as last presented.
    const ScreenImage& presented() const { return presented_; }
    /// Virtual time that may pass in sleepMs after the script has run dry before the backend
    /// gives up with ScriptRunDry (a loop that waits for nothing would otherwise spin forever).
    void setDryTimeLimitMs(int64_t ms) { dryTimeLimitMs_ = ms; }

    // ---- Backend ----

    int availableRows() override { return availableRows_; }
    void present(const ScreenImage& image) override;
    void pollInput(Keyboard& keyboard, MouseDriver& mouse) override;
    void waitForInput(int timeoutMs) override;
    DateTime now() override;
    int64_t milliseconds() override { return elapsedMs_; }
    void sleepMs(int ms) override;
    void beep(int frequencyHz, int durationMs) override;
    [[noreturn]] void endProgram(int exitCode) override;

  private:
    enum class Kind { Key, Paste, Mouse, Idle, Inspect };
    struct Event {
        Kind kind = Kind::Key;
        uint16_t keyWord = 0;
        std::vector<uint16_t> pastedWords;
        uint8_t shiftFlags = 0;
        int column = 0, row = 0;
        uint16_t buttons = 0;  // held after this mouse report
        int64_t idleMs = 0;
        std::function<void()> action;
    };

    void add(Event event);
    void advance(int64_t ms);
    void runInspections();

    std::deque<Event> script_;
    DateTime start_;
    int64_t elapsedMs_ = 0;
    int64_t dryMs_ = 0;
    int emptyLooks_ = 0;  // waits with timeout 0 in a row that found nothing to deliver
    int64_t dryTimeLimitMs_ = 3'600'000;
    int availableRows_ = 50;
    std::vector<RecordedBeep> beeps_;
    int presentCount_ = 0;
    ScreenImage presented_;
    int mouseColumn_ = 0, mouseRow_ = 0;
};

}  // namespace rz
