#include "platform/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/cp437.h"
#include "platform/terminal_curses.h"
#include "platform/terminal_restore.h"

namespace rz {

struct TerminalBackend::Curses {
    SCREEN* screen = nullptr;
    FILE* output = nullptr;
    FILE* input = nullptr;
};

namespace {

constexpr const char* MOTION_REPORTS_ON = "\033[?1003h";
constexpr const char* MOTION_REPORTS_OFF = "\033[?1003l";

// Unchanged cells between two changed ones that are written again rather than moved over: a
// cursor movement takes about 8 bytes.
constexpr int JOINED_GAP = 4;

// The PC's empty screen: light grey on black; the notice and a cleared terminal show it.
constexpr uint8_t EMPTY_SCREEN_ATTRIBUTE = 0x07;

// Typed keys wait this long for the rest of an escape sequence before Esc counts alone.
constexpr int ESCAPE_DELAY_MS = 25;

// The glyph table speaks Unicode, so the terminal is driven in UTF-8 whatever the locale names.
// Only the character classification changes: numbers and dates keep the "C" formats that the
// files rely on.
void useUtf8Characters() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// A string capability of the terminal, empty when it has none.
std::string capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

// What puts the terminal back for the shell: normal attributes and cursor, keypad and mouse
// reports off, the normal screen again.
std::string resetSequence(bool motionReports) {
    std::string reset = capability("sgr0") + capability("cnorm") + capability("rmkx");
    if (motionReports) reset += MOTION_REPORTS_OFF;
    const std::string mouseModes = capability("XM");
    if (!mouseModes.empty()) {
        reset += tiparm(mouseModes.c_str(), 0);
    } else if (!capability("kmous").empty()) {
        reset += "\033[?1000l\033[?1006l";
    }
    return reset + capability("rmcup");
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string& errorText,
                                                       const TerminalConnection& connection) {
    termios shellSettings{};
    if (!isatty(connection.inputFd) || !isatty(connection.outputFd) ||
        tcgetattr(connection.inputFd, &shellSettings) != 0) {
        errorText = "Ein- und Ausgabe sind kein Terminal.";
        return nullptr;
    }
    useUtf8Characters();
    // Before curses starts: it then leaves SIGINT and SIGTERM to these handlers.
    installFatalSignalHandlers();

    auto curses = std::make_unique<Curses>();
    curses->output = fdopen(dup(connection.outputFd), "w");
    curses->input = fdopen(dup(connection.inputFd), "r");
    if (curses->output != nullptr && curses->input != nullptr) {
        curses->screen = newterm(connection.type.empty() ? nullptr : connection.type.c_str(),
                                 curses->output, curses->input);
    }
    if (curses->screen == nullptr) {
        if (curses->output != nullptr) std::fclose(curses->output);
        if (curses->input != nullptr) std::fclose(curses->input);
        removeFatalSignalHandlers();
        const char* term = std::getenv("TERM");
        const std::string type = !connection.type.empty() ? connection.type
                                 : term != nullptr        ? term
                                                          : "";
        errorText = "Der Terminaltyp \"" + type + "\" ist unbekannt.";
        return nullptr;
    }
    set_term(curses->screen);
    return std::unique_ptr<TerminalBackend>(
        new TerminalBackend(connection, std::move(curses), shellSettings));
}

TerminalBackend::TerminalBackend(const TerminalConnection& connection,
                                 std::unique_ptr<Curses> curses, const termios& shellSettings)
    : connection_(connection), curses_(std::move(curses)), shellSettings_(shellSettings) {
    raw();  // Ctrl+C, Ctrl+S, Ctrl+Z ... arrive as keys
    noecho();
    nonl();  // Enter arrives as 0Dh
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(ESCAPE_DELAY_MS);

    sequences_ = {capability("cup"),   capability("sgr"),   capability("sgr0"),
                  capability("bold"),  capability("blink"), capability("rev"),
                  capability("setaf"), capability("setab"), capability("clear"),
                  capability("civis"), capability("cnorm")};
    const int colours = tigetnum("colors");
    if (colours >= 8 && !sequences_.foreground.empty() && !sequences_.background.empty())
        colours_ = colours;
    lastCellScrolls_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;

    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);  // presses and releases as they come; the mouse driver counts them
    // Curses asks an SGR terminal for presses only; the DOS mouse also moves without a button
    // held (the file chooser turns that into cursor keys), so motion reports are asked for too.
    reportMotion_ = capability("XM").find("1006") != std::string::npos;

    for (const ExtraKeySequence& extra : extraKeySequences()) {
        if (key_defined(extra.sequence) == 0) define_key(extra.sequence, extra.code);
    }
    for (const NamedTerminalKey& named : namedTerminalKeys()) {
        const std::string sequence = capability(named.name);
        const int code = sequence.empty() ? 0 : key_defined(sequence.c_str());
        if (code > 0) namedKeys_.push_back({code, named.key});
    }
    // Curses' own set-up of the terminal (the alternate screen, its mouse modes) goes out with
    // its one refresh of the empty screen; curses writes nothing after it, as the backend never
    // draws into its windows. The motion request follows it, which that set-up would cancel.
    wrefresh(stdscr);
    if (reportMotion_) {
        writeToTerminal(MOTION_REPORTS_ON);
        motionRequested_ = true;
    }
    armTerminalRestore(connection_.inputFd, connection_.outputFd, shellSettings_,
                       resetSequence(reportMotion_));
}

TerminalBackend::~TerminalBackend() {
    restoreTerminal();
}

void TerminalBackend::restoreTerminal() {
    if (restored_) return;
    restored_ = true;
    std::string reset = withoutPadding(sequences_.attributesOff + sequences_.cursorShown);
    if (motionRequested_) reset += MOTION_REPORTS_OFF;
    writeToTerminal(reset);
    endwin();
    tcsetattr(connection_.inputFd, TCSADRAIN, &shellSettings_);
    removeFatalSignalHandlers();
    delscreen(curses_->screen);
    std::fclose(curses_->output);
    std::fclose(curses_->input);
}

int TerminalBackend::availableRows() {
    return availableRowsFor(LINES);
}

void TerminalBackend::present(const ScreenImage& image) {
    if (!painted_ || image.rows != shown_.rows) {
        shown_ = image;
        paintAll();
        return;
    }
    const std::vector<CellRun> runs = joinedRuns(changedRuns(shown_, image), JOINED_GAP);
    shown_ = image;
    for (const CellRun& run : runs) writeRun(run.row, run.column, run.length);
    updateCursor(!runs.empty());
    flushOutput();
}

void TerminalBackend::paintAll() {
    if (!terminalLargeEnough(COLS, LINES, shown_.rows)) {
        painted_ = false;
        if (!noticeShown_) showNotice();
        return;
    }
    noticeShown_ = false;
    clearTerminal();
    for (int row = 1; row <= shown_.rows; ++row) writeRun(row, 1, SCREEN_COLUMNS);
    painted_ = true;
    cursorState_ = -1;
    updateCursor(true);
    flushOutput();
}

void TerminalBackend::flushOutput() {
    if (output_.empty()) return;
    writeToTerminal(output_);
    output_.clear();
}

void TerminalBackend::writeToTerminal(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(connection_.outputFd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;  // a resize signal; the rest still goes out
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void TerminalBackend::showNotice() {
    clearTerminal();
    output_ += withoutPadding(sequences_.cursorHidden);
    cursorState_ = 0;
    const std::vector<std::string> lines = tooSmallNotice(COLS, LINES, shown_.rows);
    for (int i = 0; i < static_cast<int>(lines.size()) && i < LINES; ++i) {
        moveTo(i + 1, 1);
        output_ += lines[static_cast<size_t>(i)];
    }
    flushOutput();
    noticeShown_ = true;
}

void TerminalBackend::clearTerminal() {
    useStyle(cellStyle(EMPTY_SCREEN_ATTRIBUTE, colours_));
    output_ += withoutPadding(sequences_.clear);
}

void TerminalBackend::moveTo(int row, int column) {
    output_ += withoutPadding(tiparm(sequences_.moveTo.c_str(), row - 1, column - 1));
}

void TerminalBackend::useStyle(const CellStyle& style) {
    if (style_ == style) return;
    // The attribute sequence also sets the colours back: they follow it anew.
    const bool video = !style_ || style_->bold != style.bold || style_->blink != style.blink ||
                       style_->reverse != style.reverse;
    if (video && !sequences_.attributes.empty()) {
        output_ += withoutPadding(tiparm(sequences_.attributes.c_str(), 0, 0, style.reverse,
                                         style.blink, 0, style.bold, 0, 0, 0));
    } else if (video) {
        output_ += withoutPadding(sequences_.attributesOff);
        if (style.bold) output_ += withoutPadding(sequences_.bold);
        if (style.blink) output_ += withoutPadding(sequences_.blink);
        if (style.reverse) output_ += withoutPadding(sequences_.reverse);
    }
    if (style.foreground >= 0 && (video || style_->foreground != style.foreground))
        output_ += withoutPadding(tiparm(sequences_.foreground.c_str(), style.foreground));
    if (style.background >= 0 && (video || style_->background != style.background))
        output_ += withoutPadding(tiparm(sequences_.background.c_str(), style.background));
    style_ = style;
}

void TerminalBackend::writeRun(int row, int column, int length) {
    moveTo(row, column);
    for (int i = 0; i < length; ++i) {
        // A terminal that wraps at once behind its last column would scroll up on writing its
        // bottom-right cell: that one cell is left out there.
        if (lastCellScrolls_ && row == LINES && column + i == COLS) break;
        const Cell& cell = shown_.at(column + i, row);
        useStyle(cellStyle(cell.attribute, colours_));
        appendUtf8(output_, cellGlyph(cell.character));
    }
}

// Cursor visibility when it changed, and the cursor where the screen has it when it shows and
// has moved (writing cells moves it).
void TerminalBackend::updateCursor(bool cellsWritten) {
    if (cellsWritten) cursorColumn_ = cursorRow_ = 0;
    const int wanted = shown_.cursorVisible ? 1 : 0;
    if (wanted != cursorState_) {
        output_ += withoutPadding(wanted == 1 ? sequences_.cursorShown : sequences_.cursorHidden);
        cursorState_ = wanted;
    }
    if (wanted == 0) return;
    const int column = std::clamp(shown_.cursorColumn, 1, SCREEN_COLUMNS);
    const int row = std::clamp(shown_.cursorRow, 1, shown_.rows);
    if (column == cursorColumn_ && row == cursorRow_) return;
    moveTo(row, column);
    cursorColumn_ = column;
    cursorRow_ = row;
}

void TerminalBackend::pollInput(Keyboard& keyboard, MouseDriver& mouse) {
    auto deliver = [&](const PcKey& key) {
        if ((key.word & 0xFF00) == 0x5200 && (key.word & 0xFF) == 0xE0) {
            insertActive_ = !insertActive_;
        }
        keyboard.shiftFlags = key.shiftFlags | (insertActive_ ? SHIFT_INSERT : 0);
        typeKey(keyboard, key.word);  // a paste can be longer than the ring
    };
    for (;;) {
        wint_t input = 0;
        const int kind = wget_wch(stdscr, &input);
        if (kind == ERR) break;
        // While the notice hides the screen, a key or a click would act on what nobody sees:
        // it is read and dropped. Only a resize is still taken.
        if (kind != KEY_CODE_YES) {
            if (auto key = keyForCharacter(static_cast<char32_t>(input)); key && !noticeShown_)
                deliver(*key);
            continue;
        }
        const int code = static_cast<int>(input);
        if (code == KEY_RESIZE) {
            // Curses has resized its empty window, which its next read would repaint, clearing
            // the terminal: its copy is taken as shown instead.
            wnoutrefresh(stdscr);
            painted_ = false;
            noticeShown_ = false;
            paintAll();
        } else if (code == KEY_MOUSE) {
            MEVENT event{};
            if (getmouse(&event) != OK || noticeShown_) continue;
            const MouseButtonsUpdate update = applyMouseReport(mouseButtons_, event.bstate);
            for (uint16_t state : update.states) mouseEvent(mouse, event.x, event.y, state);
            mouseButtons_ = update.states.back();
            keyboard.shiftFlags = update.shiftFlags | (insertActive_ ? SHIFT_INSERT : 0);
        } else if (auto key = keyForCode(code, namedKeys_); key && !noticeShown_) {
            deliver(*key);
        }
    }
}

void TerminalBackend::waitForInput(int timeoutMs) {
    pollfd input{connection_.inputFd, POLLIN, 0};
    // A signal (a resize) ends the wait early; the caller polls and waits again.
    poll(&input, 1, std::max(timeoutMs, 0));
}

DateTime TerminalBackend::now() {
    return localNow();
}

int64_t TerminalBackend::milliseconds() {
    using namespace std::chrono;
    return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TerminalBackend::sleepMs(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void TerminalBackend::beep(int /*frequencyHz*/, int durationMs) {
    ::beep();
    // The tone lasts as long as the speaker's would, so that two tones stay two.
    sleepMs(std::min(durationMs, 1000));
}

void TerminalBackend::endProgram(int exitCode) {
    restoreTerminal();
    std::exit(exitCode);
}

}  // namespace rz
