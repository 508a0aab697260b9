#include "app/quit_menu.h"

#include "app/file_menu.h"
#include "ui/menu_input.h"
#include "charges/marked_entry_deletion.h"
#include "platform/cp437.h"
#include "ui/help_screens.h"
#include "ui/key_codes.h"
#include "ui/message_window.h"
#include "ui/screen.h"

namespace rz {

namespace {

constexpr int CLICK_FIRST_COLUMN = 25;
constexpr int CLICK_LAST_COLUMN = 55;

std::uint8_t clickedKey(int column, int row) {
    if (column < CLICK_FIRST_COLUMN || column > CLICK_LAST_COLUMN) return 0;
    switch (row) {
        case 8:
            return 'Q';
        case 10:
            return 'W';
        case 12:
            return 'N';
        case 14:
            return KEY_ESC;
        default:
            return 0;
    }
}

void drawMenu(Ui& ui) {
    writeLine(ui.screen, "");
    writeLine(ui.screen, "   [Q] - Programm verlassen");
    writeLine(ui.screen, "");
    writeLine(ui.screen, cp437("   [W] - Gebührendatei wechseln"));
    writeLine(ui.screen, "");
    writeLine(ui.screen, "   [N] - Neue Datei anlegen");
    writeLine(ui.screen, "");
    writeCentred(ui, "ESC - Abbruch");
}

}  // namespace

void runQuitMenu(Program& p) {
    Ui& ui = p.ui;
    deleteMarkedEntries(ui, p.store, p.subscribers, entryStoreHooks(p));
    openWindow(ui, 0, 15, 23, 8, 56, 16, FRAME_DISSOLVE, cp437("Quit - Menü"));
    drawMenu(ui);
    for (;;) {
        const MenuKey key = waitForMenuKey(ui, clickedKey, KEY_ESC);
        if (key.is('Q')) quitProgram(p);
        if (key.isExtended(SCAN_F1)) {
            showQuitHelp(ui);
            continue;
        }
        closeWindow(ui);
        if (key.is('W')) changeChargeFile(p);
        if (key.is('N')) createNewChargeFile(p);
        return;
    }
}

}  // namespace rz
