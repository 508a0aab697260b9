/*
 * Runs the dialogues for the PBX's memory extension. runEgsCommand decides between the menu, a
 * hint and a refusal; each pass of the menu loop takes one choice and may start an operation on
 * the serial link. Fetched callers are put in order and shown as a scrolling list, where a click
 * on a line opens a detail window and a number missing from the directory can go on into the
 * editor. The caller list lives in the link and outlasts the choice that fetched it. Mouse hits
 * are compared with fixed screen positions, so moving a window or a line means adapting them too.
 */
#include "acquisition/memory_menu_window.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/message_code.h"
#include "charges/charge_file.h"
#include "directory/number_lookup.h"
#include "platform/cp437.h"
#include "ui/ask_yes_no.h"
#include "ui/error_catalog.h"
#include "ui/help_screens.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/menu_rows.h"
#include "ui/message_window.h"
#include "ui/mouse_layer.h"
#include "ui/screen.h"
#include "ui/time_slice.h"
#include "ui/ui.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int PIXELS_PER_CELL = 8;
constexpr int MENU_TEXT = 0;
constexpr int MENU_BACKGROUND = 15;
constexpr int GREYED = 2;

// Built anew for each pass of the menu loop, so that D follows callerCount: greyed while the list
// is empty, selectable once a fetch has filled it.
Menu memoryMenu(const MemoryMenuContext& menu) {
    return Menu{25,
                55,
                MENU_TEXT,
                GREYED,
                MENU_TEXT,
                false,
                {
                    menuItem(2, 'G', cp437("   [G] - Gebührendaten holen")),
                    menuItem(3, 'L', cp437("   [L] - Gebührendaten löschen")),
                    menuItem(5, 'A', "   [A] - Anruferliste holen"),
                    menuItem(6, 'D', "   [D] - Anruferliste darstellen",
                             menu.link.callers.callerCount != 0),
                    menuItem(7, 'C', cp437("   [C] - Anruferliste löschen")),
                    menuText(9, cp437("         Bitte Auswahl treffen.")),
                    menuItem(10, KEY_ENTER, cp437("         Zurück mit ") + ENTER_SYMBOL),
                }};
}

/// The three lines of a question in the cleared menu window, answered with askJaNein.
char askInMenu(Ui& ui, std::string_view line1, std::string_view line2, std::string_view line3) {
    // The question overwrites the menu in its own window; the menu loop draws the rows again if it
    // goes on afterwards.
    clearWindow(ui.screen);
    writeLine(ui.screen, "");
    writeCentredLine(ui, cp437(line1));
    writeCentredLine(ui, cp437(line2));
    writeCentredLine(ui, cp437(line3));
    return askJaNein(ui);
}

bool isYes(char answer) {
    return answer == 'J' || answer == 'Y';
}

/// "G": the charge file may be emptied first, then the records are fetched. ESC fetches nothing.
void fetchCharges(MemoryMenuContext& menu) {
    Ui& ui = menu.ui;
    // Stays 'J' when there is no current charge file: nothing can be emptied, so the fetch starts
    // without a question.
    char answer = 'J';
    const std::string name = menu.store.chargeFileName;
    if (!name.empty()) {
        answer = askInMenu(ui, "Sollen die bisher im", "Programm gesammelten",
                           "Daten gelöscht werden [J/N] ? ");
        // Emptying needs two confirmations. Only then is the file created anew under its own name.
        if (isYes(answer) &&
            askYesNo(ui, cp437("Daten in ") + name + cp437(" wirklich löschen?"), true)) {
            // In the other branch the name is dropped, and the next intake has a charge file
            // chosen or creates one.
            if (showDosError(ui, createChargeFile(name), name))
                menu.chargeFileEmptied = true;
            else
                menu.store.chargeFileName.clear();
        }
    }
    // Only ESC at the first question stops the fetch. N, or J followed by a refusal of the second
    // question, keeps the old charges and fetches all the same.
    if (answer != KEY_ESC) runMemoryOperation(menu.link, FETCH_CHARGES_OP);
}

/// "L" and "C": true when the question was answered with J (the menu then ends).
bool deleteInPbx(MemoryMenuContext& menu, std::string_view secondLine, MemoryOperation operation) {
    Ui& ui = menu.ui;
    if (!isYes(askInMenu(ui, "Sollen die gespeicherten", secondLine, "gelöscht werden [J/N] ? ")))
        return false;
    // Refusing this second question leaves the PBX's data alone, yet the function still returns
    // true and the menu ends.
    if (askYesNo(ui, cp437("Daten in der Anlage wirklich löschen?"), true))
        runMemoryOperation(menu.link, operation);
    return true;
}

CallerListView listView(const MemoryMenuContext& menu) {
    return CallerListView{menu.link.callers, menu.subscribers, menu.link.directory,
                          menu.numberAssignment};
}

// ---- The window "Anruferliste" ----

constexpr int LIST_LEFT = 11;
constexpr int LIST_TOP = 3;
constexpr int LIST_RIGHT = 66;
constexpr int LIST_COLUMN = 3;      // window column of the list lines (screen column 13)
constexpr int FIRST_LIST_LINE = 4;  // window line of the first list line (screen row 6)
constexpr int RULE_LENGTH = 52;
constexpr int DETAIL_LEFT = 21;
constexpr int DETAIL_RIGHT = 59;

struct ListWindow {
    int rows = 0;   // R: the list shows R - 2 lines
    int first = 1;  // entry on the first list line
    int lines() const { return rows - 2; }
};

void drawListFrame(const MemoryMenuContext& menu, const ListWindow& w) {
    Screen& s = menu.ui.screen;
    const std::string rule = "  " + std::string(RULE_LENGTH, '\xC4');
    writeLine(s, "");
    writeLine(s, "  Nr   Tln     Datum    Uhrzeit          Anrufer");
    writeLine(s, rule);
    gotoXY(s, 1, w.rows + 3);
    writeLine(s, rule);
    writeText(s, "            Q u i t        \xB3     P r i n t");
    setTextColour(s, menu.hotkeyColour);
    gotoXY(s, 13, w.rows + 4);
    writeText(s, "Q");
    gotoXY(s, 34, w.rows + 4);
    writeText(s, "P");
    setTextColour(s, MENU_TEXT);
}

void drawListLines(const MemoryMenuContext& menu, const ListWindow& w) {
    Screen& s = menu.ui.screen;
    const CallerListView view = listView(menu);
    for (int line = 0; line <= w.lines(); ++line) {  // the area ends one line below the list
        gotoXY(s, LIST_COLUMN, FIRST_LIST_LINE + line);
        // Cleared before writing, so that nothing of the entry shown there before the scroll
        // remains behind a shorter text.
        clearToEndOfLine(s);
        if (line < w.lines()) writeText(s, callerListLine(view, w.first + line, 2));
    }
}

/// The choice of the yes/no question in the detail window: J, Y or a click on its line.
bool takeOverChosen(Ui& ui, int questionRow) {
    // Drops earlier presses, so that a click made before the question appeared does not answer it.
    clearMousePresses(ui);
    for (;;) {
        if (keyPressed(ui)) {
            const MenuKey c = readMenuKey(ui);
            return c.is('J') || c.is('Y');
        }
        if (mousePressed(ui, 0)) {
            const int column = ui.mouse.mouseX;
            // The pixels 176 to 471 are columns 22 to 58 counted from 0, inside the detail window.
            // A left click anywhere else counts as No, as does the right button below.
            return ui.mouse.mouseY / PIXELS_PER_CELL == questionRow && column >= 176 &&
                   column <= 471;
        }
        if (mousePressed(ui, 1)) return false;
        // Hands back the rest of the time slice; without it this polling loop would keep the
        // processor busy while the user thinks.
        releaseTimeSlice(ui);
    }
}

/// The window "Anrufer" for entry i, clicked on screen row clickRow (counted from 0); an
/// unknown number may go on into the directory editor.
void showCallerDetail(MemoryMenuContext& menu, int i, int clickRow) {
    Ui& ui = menu.ui;
    Screen& s = ui.screen;
    const CallerEntry& entry = menu.link.callers.entries[i - 1];
    // Keeps the clicked line visible. Up to mouse row 10 (screen row 11) the window takes screen
    // rows 15 to 20, for lower clicks rows 5 to 10.
    const int top = clickRow <= 10 ? 15 : 5;
    openWindow(ui,
               {.foreground = MENU_TEXT,
                .background = MENU_BACKGROUND,
                .left = DETAIL_LEFT,
                .top = top,
                .right = DETAIL_RIGHT,
                .bottom = top + 5},
               FRAME_PLAIN, "Anrufer");
    writeLine(s, "  Eintrag Nr.: " + std::to_string(i));
    writeText(s, "  Teilnehmer : ");
    uint16_t index = 0;
    std::string wildcardDigits;
    bool edit = false;
    // Three cases: a number found in the directory is shown with its name and code, an unknown
    // number is offered for the directory, and an entry without a number is only reported as such.
    if (lookupNumber(menu.link.directory, entry.callerNumber, index, &wildcardDigits)) {
        writeLine(s, callerName(menu.link.directory.entries[index], wildcardDigits));
        writeLine(s, "  Rufnummer  : " + entry.callerNumber);
        const std::string code = std::to_string(index + SPEED_DIAL_CODE_OFFSET);
        writeText(
            s, "  Kurzwahl   : " + (index >= PHONE_BOOK_FIRST ? "(intern) " + code : "#" + code));
        waitForKey(ui, 0);
    } else if (!entry.callerNumber.empty()) {
        writeLine(s, entry.callerNumber);
        writeLine(s, "");
        writeCentred(ui, cp437("In Kurzwahl/Telefonbuch übernehmen?"));
        edit = takeOverChosen(ui, top + 2);
    } else {
        writeText(s, "Rufnummer unbekannt");
        waitForKey(ui, 0);
    }
    closeWindow(ui);
    // The editor is started only after closeWindow, so that the detail window is gone by then. It
    // is handed the caller's number.
    if (!edit) return;
    editSpeedDial(ui, menu.editor, 0, entry.callerNumber);
    if (menu.afterEdit) menu.afterEdit();
}

}  // namespace

char askJaNein(Ui& ui) {
    writeLine(ui.screen, "");
    writeCentredLine(ui, "[ Ja ]      [ Nein ]");
    showMousePointer(ui);
    const MenuClickMap buttons = [](int column, int row) -> std::uint8_t {
        if (row != 12) return 0;
        // Whole cells are compared: columns 29 to 34 give J, columns 41 to 48 give N.
        if (column * PIXELS_PER_CELL >= 232 && column * PIXELS_PER_CELL <= 279) return 'J';
        if (column * PIXELS_PER_CELL >= 328 && column * PIXELS_PER_CELL <= 391) return 'N';
        return 0;
    };
    for (;;) {
        const MenuKey c = waitForMenuKey(ui, buttons, KEY_ESC);
        if (c.extended) continue;
        if (c.is('J') || c.is('N') || c.is('Y') || c.code == KEY_ESC) {
            writeLine(ui.screen, "");
            return static_cast<char>(c.code);
        }
    }
}

void showCallerList(MemoryMenuContext& menu) {
    Ui& ui = menu.ui;
    const int count = menu.link.callers.callerCount;
    ListWindow w;
    w.rows = screenRows(ui.screen) > 40 ? 30 : 10;
    // A short list shrinks the window: 5 callers give R = 7, 5 lines and lastFirst 1. This also
    // keeps lastFirst from falling below 1. With exactly R - 1 callers the window grows by one row
    // instead, so that all of them fit.
    if (count < w.rows) w.rows = count + 2;
    const int lastFirst = count - w.lines() + 1;  // first entry of the last page
    // The list opens on its last page. 25 callers with R = 10 give 8 lines and lastFirst 18, so
    // entries 18 to 25 are shown.
    w.first = lastFirst;
    const int bottomRow = LIST_TOP + w.rows + 2;  // the Quit/Print line, counted from 0
    openWindow(ui,
               {.foreground = MENU_TEXT,
                .background = MENU_BACKGROUND,
                .left = LIST_LEFT,
                .top = LIST_TOP,
                .right = LIST_RIGHT,
                .bottom = LIST_TOP + w.rows + 3},
               FRAME_PLAIN, "Anruferliste");
    drawListFrame(menu, w);
    for (;;) {
        drawListLines(menu, w);
        // Presses left over from a detail window or from printing must not act on the list just
        // redrawn.
        clearMousePresses(ui);
        MenuKey c;
        int detailEntry = 0, clickRow = 0;
        for (;;) {
            if (keyPressed(ui)) {
                c = readMenuKey(ui);
                break;
            }
            if (mousePressed(ui, 0)) {
                const int column = ui.mouse.mouseX / PIXELS_PER_CELL;
                const int row = ui.mouse.mouseY / PIXELS_PER_CELL;
                const int pixel = ui.mouse.mouseX;
                // Quit covers columns 12 to 36 and Print columns 38 to 63, counted from 0; the
                // dividing bar in column 37 belongs to neither.
                if (row == bottomRow && pixel >= 96 && pixel <= 295) c = {'Q', false};
                if (row == bottomRow && pixel >= 304 && pixel <= 511) c = {'P', false};
                const int line = row - (LIST_TOP + FIRST_LIST_LINE - 2);
                // Columns 12 to 63 are the 52 columns of the rule. The line test also keeps
                // detailEntry within the entries shown.
                if (line >= 0 && line < w.lines() && column >= 12 && column <= 63) {
                    detailEntry = w.first + line;
                    clickRow = row;
                }
                // Entries count from 1, so 0 means that no line was hit. A click that hits nothing
                // sets neither value and the wait goes on.
                if (c.code != 0 || detailEntry != 0) break;
            }
            if (mousePressed(ui, 1)) {
                // The right button acts like Enter and closes the list.
                c = {KEY_ENTER, false};
                break;
            }
            releaseTimeSlice(ui);
        }
        if (detailEntry != 0) {
            showCallerDetail(menu, detailEntry, clickRow);
            continue;
        }
        if (c.is('Q') || c.code == KEY_ENTER || c.code == KEY_ESC) break;
        if (c.is('P')) {
            printCallerList(ui, listView(menu), menu.printer, menu.printerPageLines,
                            ui.settings.soundOn);
            continue;
        }
        // Scan codes overlap the letters: Home is 47h, which is also 'G'. Without this test a
        // typed letter could scroll the list.
        if (!c.extended) continue;
        // One less than the lines shown, so that one entry stays in view across the jump: with 8
        // lines the step is 7.
        const int page = w.rows - 3;
        switch (c.code) {
            case SCAN_HOME:
                w.first = 1;
                break;
            case SCAN_UP:
                w.first = std::max(1, w.first - 1);
                break;
            case SCAN_DOWN:
                w.first = std::min(lastFirst, w.first + 1);
                break;
            case SCAN_PGUP:
                w.first = std::max(1, w.first - page);
                break;
            case SCAN_PGDN:
                w.first = std::min(lastFirst, w.first + page);
                break;
            case SCAN_END:
                w.first = lastFirst;
                break;
            default:
                break;
        }
    }
    closeWindow(ui);
}

void showMemoryMenu(MemoryMenuContext& menu) {
    Ui& ui = menu.ui;
    const DateTime today = ui.backend.now();
    // Must be set before an operation runs, because the record decoders are given this date. The
    // year counts from 1900, so 2001 becomes 101.
    menu.link.reference = ReferenceDate{today.year - 1900, today.month};
    openWindow(ui,
               {.foreground = MENU_TEXT,
                .background = MENU_BACKGROUND,
                .left = 22,
                .top = 8,
                .right = 58,
                .bottom = 18},
               FRAME_DISSOLVE, cp437("Erweiterter Gebührenspeicher"));
    for (bool done = false; !done;) {
        const Menu rows = memoryMenu(menu);
        clearWindow(ui.screen);
        drawMenu(ui, rows);
        const MenuKey c = waitForMenuChoice(ui, rows, KEY_ENTER);
        if (c.extended) {
            if (c.code == SCAN_F1) showMemoryHelp(ui);
            // Extended keys never reach the switch, where a scan code could pass for a letter and
            // start an operation.
            continue;
        }
        switch (c.code) {
            case 'G':
                fetchCharges(menu);
                // The menu ends after G even when ESC stopped the fetch, whereas L and C return to
                // it if their first question is not answered with yes.
                done = true;
                break;
            case 'L':
                done = deleteInPbx(menu, cp437("Gebührendaten in der Anlage"), DELETE_CHARGES_OP);
                break;
            case 'A':
                runMemoryOperation(menu.link, FETCH_CALLERS_OP);
                // The fetch resets callerCount before it asks for records, so an older list does
                // not survive a failed fetch. Callers that arrived before a failure are still
                // ordered and shown.
                if (menu.link.callers.callerCount > 0) {
                    orderCallerList(menu.link.callers);
                    showCallerList(menu);
                } else {
                    showMessage(ui, MessageCode::NoDataYet);
                }
                break;
            case 'D':
                if (menu.link.callers.callerCount > 0)
                    showCallerList(menu);
                else
                    showMessage(ui, MessageCode::NoDataYet);
                break;
            case 'C':
                done = deleteInPbx(menu, "Anruferdaten in der Anlage", DELETE_CALLERS_OP);
                break;
            case KEY_ENTER:
            case KEY_ESC:
                done = true;
                break;
            default:
                break;
        }
    }
    closeWindow(ui);
    // Done once on leaving and not after each operation, so that several operations in one visit
    // ask for the cable at most once.
    restorePrinterPort(menu.link);
}

void showMemoryHint(Ui& ui) {
    openWindow(ui,
               {.foreground = MENU_TEXT,
                .background = MENU_BACKGROUND,
                .left = 20,
                .top = 8,
                .right = 60,
                .bottom = 16},
               FRAME_DISSOLVE, cp437("Erweiterter Gebührenspeicher"));
    Screen& s = ui.screen;
    writeLine(s, "");
    writeLine(s, cp437(" Für diese Funktion muß das  Programm so"));
    writeLine(s, cp437(" konfiguriert  sein,  daß es  die  Daten"));
    writeLine(s, " von der Anlage direkt an einem der COM-");
    writeLine(s, cp437(" Ports empfängt.  Das  TSR-Programm  des"));
    writeLine(s, " Herstellers  funktioniert  damit  NICHT");
    writeLine(s, "");
    writeCentred(ui, cp437("  Bitte ändern Sie die Einstellung"));
    waitForKey(ui, 0);
    closeWindow(ui);
}

void runEgsCommand(MemoryMenuContext& menu, std::uint8_t firmwareVersion, bool receivesFromCom,
                   const std::function<bool()>& checkPbxPresent) {
    if (firmwareVersion >= 2) {
        showMessage(menu.ui, MessageCode::NotAdapted);
    } else if (receivesFromCom && checkPbxPresent()) {
        showMemoryMenu(menu);
    } else {
        showMemoryHint(menu.ui);
    }
}

}  // namespace rz
