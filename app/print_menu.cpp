/*
 * Shows the print menu in a window and starts the chosen printout. The overview and the bill share
 * one line formatter, which uses the list's own sources with a different number shortening. A
 * finished printout closes the menu, while help, an unknown key or a missing caller list leaves it
 * open for another choice.
 */
#include "app/print_menu.h"

#include "app/list_view.h"
#include "base/message_code.h"
#include "platform/cp437.h"
#include "reports/bill_print.h"
#include "reports/form_template.h"
#include "reports/speed_dial_print.h"
#include "ui/error_catalog.h"
#include "ui/help_screens.h"
#include "ui/key_codes.h"
#include "ui/menu_rows.h"
#include "ui/message_window.h"
#include "ui/screen.h"

namespace rz {

namespace {

constexpr int CLICK_FIRST_COLUMN = 25;
constexpr int CLICK_LAST_COLUMN = 55;
constexpr int MENU_TEXT_COLOUR = 0;
constexpr int UNAVAILABLE_COLOUR = 2;

// The number of callers fetched from the memory extension in this run (0: none yet).
int callerListState(const Program& p) {
    return p.callers.callerCount;
}

// The columns 25 to 55 lie inside the window, which spans 23 to 57. Whether the caller list is
// shown as available is settled when the menu is built.
Menu printMenu(const Program& p) {
    return Menu{CLICK_FIRST_COLUMN,
                CLICK_LAST_COLUMN,
                MENU_TEXT_COLOUR,
                UNAVAILABLE_COLOUR,
                MENU_TEXT_COLOUR,
                false,
                {
                    menuItem(2, 'D', cp437("   [D] - Übersicht drucken")),
                    menuItem(4, 'R', "   [R] - Rechnung drucken"),
                    menuItem(6, 'K', "   [K] - Kurzwahl drucken"),
                    menuItem(8, 'A', "   [A] - Anruferliste drucken", callerListState(p) != 0),
                    menuText(10, "         Bitte Auswahl treffen."),
                    menuItem(11, KEY_ENTER, cp437("         Zurück mit ") + ENTER_SYMBOL),
                }};
}

// The lines the overview and the bill print: those of the list, but with numbers shortened as
// configured.
ListLineSources printedLineSources(const Program& p) {
    // A local copy is changed, so the list on the screen keeps its own setting.
    ListLineSources sources = listLineSources(p);
    sources.shortenDigits = p.config.record.shortenDigits;
    return sources;
}

}  // namespace

void runPrintMenu(Program& p, PrinterOutput& output) {
    Ui& ui = p.ui;
    const ListLineSources printed = printedLineSources(p);
    // Takes a visible index and holds the line sources by reference; both locals stay alive until
    // the printouts below have returned.
    const auto listLine = [&p, &printed](int v) {
        return formatListLine(p.ui, visibleEntry(p.store, v), printed);
    };
    openWindow(ui,
               {.foreground = MENU_TEXT_COLOUR,
                .background = 15,
                .left = 23,
                .top = 8,
                .right = 57,
                .bottom = 19},
               FRAME_DISSOLVE, cp437("Druck - Menü"));
    const Menu menu = printMenu(p);
    drawMenu(ui, menu);
    for (;;) {
        const MenuKey key = waitForMenuChoice(ui, menu, KEY_ENTER);
        // Tested first, as help is no menu choice and must not reach the closing of the window.
        if (key.isExtended(SCAN_F1)) {
            showPrintHelp(ui, FORM_MASK);
            continue;
        }
        if (key.is('D')) {
            printOverview(p.reporter, output, p.config, p.store, p.filters, p.subscribers,
                          listLine);
        } else if (key.is('R')) {
            printBill(ui, output, p.config, p.store, p.filters, p.subscribers, listLine);
        } else if (key.is('K')) {
            printSpeedDial(ui, output, p.config, p.directory);
        } else if (key.is('A')) {
            // Without a fetched caller list there is nothing to print and the menu stays.
            if (callerListState(p) == 0) {
                // The state is checked again here, because the key can arrive although the item is
                // shown as unavailable.
                showMessage(ui, MessageCode::NoDataYet);
                continue;
            }
            printCallerList(ui,
                            CallerListView{p.callers, p.subscribers, p.directory,
                                           p.config.record.numberAssignment != 0},
                            callerListPrinter(p, output), p.config.record.printerPageLines,
                            ui.settings.soundOn);
        } else if (!key.is(static_cast<char>(KEY_ENTER)) && !key.is(static_cast<char>(KEY_ESC))) {
            // Enter and Escape pass this test and close the menu without printing; other keys wait
            // for the next choice.
            continue;
        }
        closeWindow(ui);
        return;
    }
}

// The printer targets are read from the environment anew for each opening of the menu, and the
// output lasts as long as that menu.
void runPrintMenu(Program& p) {
    PrinterOutput output;
    output.targets = printerTargetsFromEnvironment();
    runPrintMenu(p, output);
}

}  // namespace rz
