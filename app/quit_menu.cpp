/*
 * Settles the marked entries of the charge file first, then lets the user leave the program,
 * change the file or start a new one. Deletion writes the file without the marked entries and
 * loads it into the store again, so the menu opens on the reloaded store. A reload that fails ends
 * the program before the menu is drawn.
 */
#include "app/quit_menu.h"

#include "app/file_menu.h"
#include "charges/entry_marks.h"
#include "charges/marked_entry_deletion.h"
#include "platform/cp437.h"
#include "ui/ask_yes_no.h"
#include "ui/beep.h"
#include "ui/help_screens.h"
#include "ui/key_codes.h"
#include "ui/menu_rows.h"
#include "ui/message_window.h"
#include "ui/screen.h"
#include "ui/ui.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int WHITE = 15;
constexpr int DONE_PAUSE_MS = 500;
constexpr int CLICK_FIRST_COLUMN = 25;
constexpr int CLICK_LAST_COLUMN = 55;

Menu quitMenu() {
    return Menu{CLICK_FIRST_COLUMN,
                CLICK_LAST_COLUMN,
                0,
                0,
                0,
                false,
                {
                    menuItem(2, 'Q', "   [Q] - Programm verlassen"),
                    menuItem(4, 'W', cp437("   [W] - Gebührendatei wechseln")),
                    menuItem(6, 'N', "   [N] - Neue Datei anlegen"),
                    menuCentred(8, "ESC - Abbruch", KEY_ESC),
                }};
}

}  // namespace

ChargeLoad deleteMarkedEntries(Ui& ui, EntryStore& store, SubscriberTable& subscribers,
                               const EntryStoreHooks& hooks) {
    // Without marks nothing is asked or drawn, and the caller goes straight on to its menu.
    if (!hasMarkedEntries(store)) return ChargeLoad::Loaded;

    saveScreen(ui);
    drawWindow(
        ui, {.foreground = 0, .background = 15, .left = 13, .top = 10, .right = 67, .bottom = 15},
        FRAME_PLAIN, cp437("Markierte Datensätze"));
    setCursorVisible(ui, false);
    gotoXY(ui.screen, 1, 3);
    if (!askYesNo(ui, cp437("Einige Datensätze sind markiert. Löschen [J/N] ? "),
                  ui.settings.soundOn)) {
        restoreScreen(ui);
        return ChargeLoad::Loaded;
    }

    clearWindow(ui.screen);
    UiReporter reporter(ui);
    const MarkedEntryRewrite rewrite = writeWithoutMarkedEntries(reporter, store);
    // Loaded also stands for a declined question or a failed write: the store in memory can still
    // be used, and any other result makes runQuitMenu end the program.
    if (!rewrite.written) {
        restoreScreen(ui);
        return ChargeLoad::Loaded;
    }

    setTextColour(ui.screen, WHITE);
    clearWindow(ui.screen);
    gotoXY(ui.screen, 1, 3);
    writeCentredLine(ui, cp437("Gebühren-File geschrieben."));
    writeCentredLine(ui,
                     std::to_string(rewrite.keptStates.size()) + cp437(" Einträge geschrieben."));
    if (ui.settings.soundOn) beepHigh(ui);
    ui.backend.present(ui.screen.image);  // the pause does not poll, which would show it
    ui.backend.sleepMs(DONE_PAUSE_MS);
    // The saved screen comes back before the reload, whose hooks may draw the list or ask for a
    // file.
    restoreScreen(ui);
    return reloadAfterRewrite(reporter, store, subscribers, rewrite, hooks);
}

void runQuitMenu(Program& p) {
    Ui& ui = p.ui;
    if (deleteMarkedEntries(ui, p.store, p.subscribers, entryStoreHooks(p)) != ChargeLoad::Loaded)
        endWithoutChargeFile(p);
    openWindow(ui,
               {.foreground = 0, .background = 15, .left = 23, .top = 8, .right = 56, .bottom = 16},
               FRAME_DISSOLVE, cp437("Quit - Menü"));
    const Menu menu = quitMenu();
    drawMenu(ui, menu);
    for (;;) {
        const MenuKey key = waitForMenuChoice(ui, menu, KEY_ESC);
        // quitProgram does not return, so the menu window needs no closing on this path.
        if (key.is('Q')) quitProgram(p);
        // Help is the one choice that keeps the menu open; the loop then waits for the next key.
        if (key.isExtended(SCAN_F1)) {
            showQuitHelp(ui);
            continue;
        }
        // The window is closed before W or N runs, so their own screens do not open on top of it.
        // Esc matches neither test and just returns.
        closeWindow(ui);
        if (key.is('W')) changeChargeFile(p);
        if (key.is('N')) createNewChargeFile(p);
        return;
    }
}

}  // namespace rz
