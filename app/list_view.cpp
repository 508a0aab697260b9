/*
 * Draws the main screen and keeps track of which part of the charge list is shown. That part is a
 * first and a last row, counted from 1 among the visible entries; the scroll functions only move
 * these two numbers, and the drawing functions turn them into lines and a scroll bar. A full
 * redraw also records the thumb row and the arrow rows in the list state. Some drawing steps leave
 * a narrowed window behind, so the window set between them matters.
 */
#include "app/list_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text_format.h"
#include "platform/cp437.h"
#include "reports/filter_description.h"
#include "ui/mouse_layer.h"
#include "ui/screen.h"

namespace rz {

namespace {

constexpr uint8_t UP_ARROW = 30;
constexpr uint8_t DOWN_ARROW = 31;
constexpr uint8_t THUMB = 254;         // ■
constexpr uint8_t SCROLL_TRACK = 176;  // ░
constexpr uint8_t LINE = 196;          // ─
constexpr int WARNING_COLOUR = 12;     // light red
constexpr int BLINK = 16;              // added to a text colour

// Columns of the hotkey letters in the menu row and the letters themselves.
constexpr int HOTKEY_COLUMNS[] = {3, 11, 24, 29, 42, 54, 65, 77};
// Must run in step with HOTKEY_COLUMNS, one letter per column. The G is the second letter of EGS,
// because E stands for Extras.
constexpr char HOTKEYS[] = "QDGSFEK?";

int rounded(double x) {
    return static_cast<int>(std::round(x));
}

void setMainColours(Ui& ui) {
    setTextColour(ui.screen, ui.settings.mainTextColour);
    setBackgroundColour(ui.screen, ui.settings.mainBackgroundColour);
}

void write(Ui& ui, int column, int row, std::string_view text) {
    gotoXY(ui.screen, column, row);
    writeText(ui.screen, text);
}

// A separator of 75 lines in columns 3..77 with an arrow on background 0 in column 78.
void drawSeparator(Ui& ui, int row, uint8_t arrow) {
    setMainColours(ui);
    write(ui, 3, row, std::string(75, static_cast<char>(LINE)));
    setBackgroundColour(ui.screen, 0);
    writeText(ui.screen, std::string(1, static_cast<char>(arrow)));
    setMainColours(ui);
}

std::string receptionTag(int mode) {
    switch (mode) {
        case 0:
            return "[TSR]  ";
        case 1:
            return "[COM1] ";
        case 2:
            return "[COM2] ";
        case 3:
            return "[COM3] ";
        case 4:
            return "[COM4] ";
        case 5:
            return "[offline] ";
        default:
            return {};
    }
}

void drawListArea(Program& p, int rows) {
    Ui& ui = p.ui;
    setWindow(ui.screen, LIST_LEFT_COLUMN, FIRST_LIST_ROW, 79, rows - 9);
    setMainColours(ui);
    clearWindow(ui.screen);
    ListView& list = p.list;
    // The thumb row has to be set before the first drawListLine, which compares its own line with
    // it.
    list.thumbRow = thumbRowFor(list.firstVisibleRow, list.lastVisibleRow, p.store.visibleCount(),
                                list.listRows);
    if (p.store.visibleCount() > 0) {
        for (int v = list.firstVisibleRow; v <= list.lastVisibleRow; ++v) drawListLine(p, v);
    } else {
        static const std::string NO_ENTRIES = cp437("Keine Einträge darstellbar...");
        writeText(ui.screen, NO_ENTRIES);
    }
}

void drawSumLine(Program& p, int row) {
    std::string text(38, ' ');
    static const std::string SUM_LABEL = cp437("Gebührensumme =      ");
    text += SUM_LABEL;
    text += amountText(p.store.filteredSum, 8);
    text += rightAligned(p.costs.currencySymbol, 3);
    setMainColours(p.ui);
    gotoXY(p.ui.screen, 3, row);
    writeGlyphs(p.ui.screen, text);  // the currency symbol comes from the configuration
}

void drawMenuBar(Program& p, int rows) {
    Ui& ui = p.ui;
    setMainColours(ui);
    // Converted once: the bar is drawn on every pass of the main loop.
    static const std::string TOP =
        cp437("╟───────┬───────────┬─────┬────────────┬───────────┬──────────┬──────────┬─────╢");
    static const std::string ITEMS =
        cp437(" Quit  │ Drucken.. │ EGS │ Splitten.. │ Filtern.. │ Extras.. │ Konfig.. │  ?");
    static const std::string BOTTOM =
        cp437("═══════╧═══════════╧═════╧════════════╧═══════════╧══════════╧══════════╧");
    write(ui, 1, rows - 3, TOP);
    write(ui, 2, rows - 2, ITEMS);
    write(ui, 2, rows - 1, BOTTOM);
    setTextColour(ui.screen, p.config.hotkeyColour);
    // The letters are painted over the item texts in the hotkey colour, so ITEMS and
    // HOTKEY_COLUMNS have to change together.
    for (size_t i = 0; i < std::size(HOTKEY_COLUMNS); ++i)
        write(ui, HOTKEY_COLUMNS[i], rows - 2, std::string(1, HOTKEYS[i]));
    setMainColours(ui);
}

}  // namespace

// Places the thumb by weighing the rows above the page against those below it. With 10 list rows
// and rows 21 to 30 of 100 shown, a is 10 * 20.5 / 90.5, rounded to 2, b is 10 * 70 / 91, rounded
// to 8, and the thumb lands on row 2. On the last page b is 0 and the thumb takes the last row.
// first must be at least 1 and last at most count, which keeps the divisors above 0.
int thumbRowFor(int first, int last, int count, int listRows) {
    const double f = first, below = count - last, r = listRows;
    const int a = rounded(r * (f - 0.5) / (below + (f - 0.5)));
    const int b = rounded(r * below / (below + f));
    if (first == 1 || a + b == 0) return 1;
    const int thumb = rounded(r * a / (a + b));
    // Near the top of a long list the result rounds to 0, which is no row: rows 2 to 11 of 1000 do
    // this with 10 list rows.
    return thumb == 0 ? 1 : thumb;
}

// With 10 list rows, 100 entries give rows 91 to 100. A list that fits begins at 1, and an empty
// one gives 1 to 0, so a loop from first to last does not run.
void showLastPage(ListView& list, int count) {
    list.firstVisibleRow = list.listRows < count ? count - (list.listRows - 1) : 1;
    list.lastVisibleRow = count;
}

// A view at the end of the list follows new entries; one further up keeps its first row, and only
// an unfilled page grows downwards. A first row beyond count would show an empty page, so that
// case goes to the last page too.
void showAfterAppend(ListView& list, bool lastLineShown, int count) {
    if (lastLineShown || list.firstVisibleRow > count) return showLastPage(list, count);
    list.lastVisibleRow = std::min(count, list.firstVisibleRow + list.listRows - 1);
}

bool scrollAllowed(const ListView& list, int count, MainCommand command) {
    switch (command) {
        case MainCommand::LineUp:
        case MainCommand::PageUp:
        case MainCommand::FirstPage:
            return list.firstVisibleRow > 1;
        case MainCommand::LineDown:
        case MainCommand::PageDown:
        case MainCommand::LastPage:
            return list.lastVisibleRow < count;
        default:
            return false;
    }
}

// The line steps have no limits of their own, so scrollAllowed must have said yes to the same
// command before. Page steps keep one row of overlap: with 10 list rows, 21 to 30 goes down to 30
// to 39 and up to 12 to 21.
void scrollList(ListView& list, int count, MainCommand command) {
    int& f = list.firstVisibleRow;
    int& l = list.lastVisibleRow;
    const int page = list.listRows - 1;
    switch (command) {
        case MainCommand::LineUp:
            --f;
            --l;
            break;
        case MainCommand::LineDown:
            ++f;
            ++l;
            break;
        case MainCommand::PageUp:
            f = std::max(1, f - page);
            l = std::min(count, f + page);
            break;
        case MainCommand::PageDown:
            l = std::min(count, l + page);
            // Counted back from the new last row, so that the page stays full at the end of the
            // list: with 10 list rows and 35 entries, 21 to 30 becomes 26 to 35.
            f = std::max(1, l - page);
            break;
        case MainCommand::FirstPage:
            f = 1;
            l = std::min(count, list.listRows);
            break;
        case MainCommand::LastPage:
            l = count;
            f = count < list.listRows ? 1 : count - page;
            break;
        default:
            break;
    }
}

// The result holds references into program and must not outlive it.
ListLineSources listLineSources(const Program& program) {
    return ListLineSources{program.subscribers, program.costs, program.directory,
                           program.config.record.numberAssignment != 0};
}

std::string formatListLine(Program& program, int v) {
    return formatListLine(program.ui, visibleEntry(program.store, v), listLineSources(program));
}

void drawListHeader(Program& program) {
    Ui& ui = program.ui;
    setWindow(ui.screen, 1, 1, SCREEN_COLUMNS, screenRows(ui.screen));
    setMainColours(ui);
    static const std::string HEADER =
        cp437("Typ   Tln     Datum/Uhrzeit      Rufnummer/Name    Dauer/TE   Betrag   Prj");
    write(ui, 3, 5, HEADER);
    drawSeparator(ui, 6, UP_ARROW);
    program.list.upArrowRow = 6;
}

// Writes at the cursor without placing it, so the lines have to be drawn in order, from
// firstVisibleRow on, in a window that begins at the list.
void drawListLine(Program& program, int v) {
    Ui& ui = program.ui;
    const std::string text = formatListLine(program, v);
    const int textColour = ui.settings.mainTextColour;
    const int background = ui.settings.mainBackgroundColour;
    switch (visibleEntry(program.store, v).markState) {
        case MarkState::New:
            setTextColour(ui.screen, textColour);
            setBackgroundColour(ui.screen, 0);
            break;
        case MarkState::Normal:
            setMainColours(ui);
            break;
        case MarkState::Marked:
            setTextColour(ui.screen, background);
            // Marked lines swap the two colours; % 8 brings a bright text colour down to its dark
            // form, 14 to 6 for example.
            setBackgroundColour(ui.screen, textColour % 8);
            break;
    }
    writeGlyphs(ui.screen, text);  // names may hold control bytes: one cell each
    setMainColours(ui);
    writeText(ui.screen, " ");
    setBackgroundColour(ui.screen, 0);
    const int lineOfList = v - program.list.firstVisibleRow + 1;
    const uint8_t cell = lineOfList == program.list.thumbRow ? THUMB : SCROLL_TRACK;
    writeText(ui.screen, std::string(1, static_cast<char>(cell)));
    // After the last line a break would move the cursor out of the page.
    if (v != program.list.lastVisibleRow) writeText(ui.screen, "\r\n");
    setBackgroundColour(ui.screen, background);
}

void drawInfoLine(Program& program) {
    Ui& ui = program.ui;
    const int row = screenRows(ui.screen) - 5;
    setWindow(ui.screen, 3, row, 79, row);
    setMainColours(ui);
    clearToEndOfLine(ui.screen);
    // The warning takes the whole line, so the reception tag and the filters are not shown while
    // it stands.
    if (program.store.totalCount() > INFO_LINE_ENTRY_LIMIT) {
        setTextColour(ui.screen, WARNING_COLOUR + BLINK);
        static const std::string OVER_LIMIT =
            cp437("Speicherbelegung durch Gebühreneinträge über der Grenze");
        writeText(ui.screen, OVER_LIMIT);
        setMainColours(ui);
        return;
    }
    setTextColour(ui.screen,
                  ui.settings.mainTextColour + (program.receive.parallelPrint ? BLINK : 0));
    writeText(ui.screen, receptionTag(receiveMode(program)));
    if (program.memoryTransferActive) writeText(ui.screen, "EGS ");
    setMainColours(ui);
    // "Geb. " and the filters in effect, with a subscriber's name as glyphs.
    writeGlyphs(ui.screen, "Geb. " + filterConditions(program.filters, program.subscribers));
}

void drawMainScreen(Program& program) {
    Ui& ui = program.ui;
    const int rows = screenRows(ui.screen);
    // Everything inside the frame below the title, so that nothing a closed window or a
    // progress text left behind survives the redraw.
    setWindow(ui.screen, 2, 4, 79, rows - 2);
    setMainColours(ui);
    clearWindow(ui.screen);
    drawListHeader(program);
    drawListArea(program, rows);

    // drawListArea has narrowed the window to the list, while the rows below are counted on the
    // whole screen. With 25 rows the lower arrow is in row 17, the sum in 18, the info line in 20
    // and the menu bar in 22 to 24.
    setWindow(ui.screen, 1, 1, SCREEN_COLUMNS, rows);
    drawSeparator(ui, rows - 8, DOWN_ARROW);
    program.list.downArrowRow = rows - 8;
    drawSumLine(program, rows - 7);
    drawInfoLine(program);
    setWindow(ui.screen, 1, 1, SCREEN_COLUMNS, rows);
    drawMenuBar(program, rows);
    // The caller gets this inner area as the window, not the full screen.
    setWindow(ui.screen, 5, 5, 75, rows - 3);
}

}  // namespace rz
