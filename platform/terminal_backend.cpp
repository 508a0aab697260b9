#include "platform/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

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

attr_t videoAttributes(const CellStyle& style) {
    attr_t attributes = A_NORMAL;
    if (style.bold) attributes |= A_BOLD;
    if (style.blink) attributes |= A_BLINK;
    if (style.reverse) attributes |= A_REVERSE;
    return attributes;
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
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    set_escdelay(ESCAPE_DELAY_MS);

    if (has_colors()) {
        start_color();
        colours_ = {COLORS, COLOR_PAIRS};
        for (const ColourPair& p : colourPairs(colours_)) {
            init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground),
                      static_cast<short>(p.background));
        }
    }
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);  // presses and releases as they come; the mouse driver counts them
    // Curses asks an SGR terminal for presses only; the DOS mouse also moves without a button
    // held (the file chooser turns that into cursor keys), so motion reports are asked for too.
    // The request goes out behind curses' own mouse set-up, which would cancel it: after the
    // first refresh.
    reportMotion_ = capability("XM").find("1006") != std::string::npos;

    for (const ExtraKeySequence& extra : extraKeySequences()) {
        if (key_defined(extra.sequence) == 0) define_key(extra.sequence, extra.code);
    }
    for (const NamedTerminalKey& named : namedTerminalKeys()) {
        const std::string sequence = capability(named.name);
        const int code = sequence.empty() ? 0 : key_defined(sequence.c_str());
        if (code > 0) namedKeys_.push_back({code, named.key});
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
    curs_set(1);
    if (motionRequested_) writeToTerminal(MOTION_REPORTS_OFF);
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
    const std::vector<CellRun> runs = changedRuns(shown_, image);
    shown_ = image;
    for (const CellRun& run : runs) writeRun(run.row, run.column, run.length);
    const bool cursorChanged = updateCursor();
    if (!runs.empty() || cursorChanged) refreshTerminal();
}

void TerminalBackend::paintAll() {
    if (!terminalLargeEnough(COLS, LINES, shown_.rows)) {
        painted_ = false;
        if (!noticeShown_) showNotice();
        return;
    }
    noticeShown_ = false;
    werase(stdscr);
    for (int row = 1; row <= shown_.rows; ++row) writeRun(row, 1, SCREEN_COLUMNS);
    painted_ = true;
    cursorState_ = -1;
    updateCursor();
    refreshTerminal();
}

void TerminalBackend::refreshTerminal() {
    wrefresh(stdscr);
    if (reportMotion_ && !motionRequested_) {
        writeToTerminal(MOTION_REPORTS_ON);
        motionRequested_ = true;
    }
}

void TerminalBackend::writeToTerminal(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(connection_.outputFd, bytes.data(), bytes.size());
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void TerminalBackend::showNotice() {
    werase(stdscr);
    curs_set(0);
    cursorState_ = 0;
    const std::vector<std::string> lines = tooSmallNotice(COLS, LINES, shown_.rows);
    for (int i = 0; i < static_cast<int>(lines.size()) && i < LINES; ++i) {
        mvwaddstr(stdscr, i, 0, lines[static_cast<size_t>(i)].c_str());
    }
    refreshTerminal();
    noticeShown_ = true;
}

void TerminalBackend::writeRun(int row, int column, int length) {
    cchar_t cells[SCREEN_COLUMNS];
    for (int i = 0; i < length; ++i) {
        const Cell& cell = shown_.at(column + i, row);
        const CellStyle style = cellStyle(cell.attribute, colours_);
        const wchar_t glyph[2] = {static_cast<wchar_t>(cellGlyph(cell.character)), L'\0'};
        setcchar(&cells[i], glyph, videoAttributes(style), static_cast<short>(style.pair), nullptr);
    }
    mvwadd_wchnstr(stdscr, row - 1, column - 1, cells, length);
}

// Sends cursor visibility when it changed and places the curses cursor where the next refresh
// leaves it. True when the terminal's cursor must change.
bool TerminalBackend::updateCursor() {
    const int wanted = shown_.cursorVisible ? 1 : 0;
    bool changed = false;
    if (wanted != cursorState_) {
        curs_set(wanted);
        cursorState_ = wanted;
        changed = true;
    }
    if (wanted == 1) {
        const int column = std::clamp(shown_.cursorColumn, 1, SCREEN_COLUMNS);
        const int row = std::clamp(shown_.cursorRow, 1, shown_.rows);
        changed = changed || column != cursorColumn_ || row != cursorRow_;
        cursorColumn_ = column;
        cursorRow_ = row;
        wmove(stdscr, row - 1, column - 1);
    }
    return changed;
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
            painted_ = false;
            noticeShown_ = false;
            clearok(curscr, TRUE);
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
