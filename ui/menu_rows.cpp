/*
 * Builds, draws and hit-tests menus from one list of rows, so that what is shown and what a click
 * means come from the same data. The menuXxx functions make the rows, drawMenu writes them, and
 * waitForMenuChoice passes clicks through clickedMenuKey.
 */
#include "ui/menu_rows.h"

#include <utility>

#include "ui/screen.h"
#include "ui/window.h"

namespace rz {

namespace {

// With greyKeyMarkOnly the label of an unavailable row must contain a '[' and a later ']'. In "
// [F1] Hilfe" these are at 2 and 5, so the 4 characters "[F1]" are greyed.
void writeLabel(Ui& ui, const Menu& menu, const MenuRow& row) {
    Screen& s = ui.screen;
    if (row.enabled) return writeText(s, row.label);
    if (!menu.greyKeyMarkOnly) {
        setTextColour(s, menu.unavailableColour);
        writeText(s, row.label);
        setTextColour(s, menu.textColour);
        return;
    }
    const size_t open = row.label.find('[');
    const size_t close = row.label.find(']', open);
    const std::string_view label = row.label;
    writeText(s, label.substr(0, open));
    setTextColour(s, menu.unavailableColour);
    writeText(s, label.substr(open, close + 1 - open));
    setTextColour(s, menu.textColour);
    writeText(s, label.substr(close + 1));
}

}  // namespace

MenuRow menuItem(int line, std::uint8_t key, std::string label, bool enabled) {
    return MenuRow{line, key, std::move(label), enabled, "", false, false};
}

MenuRow menuSetting(int line, std::uint8_t key, std::string label, std::string value, bool active) {
    return MenuRow{line, key, std::move(label), true, std::move(value), active, false};
}

// Key 0 keeps the row out of the search in clickedMenuKey.
MenuRow menuText(int line, std::string label) {
    return MenuRow{line, 0, std::move(label), true, "", false, false};
}

MenuRow menuCentred(int line, std::string label, std::uint8_t key) {
    return MenuRow{line, key, std::move(label), true, "", false, true};
}

// Rows start in the colour already set, so the caller sets textColour beforehand; each coloured
// part switches back to it.
void drawMenu(Ui& ui, const Menu& menu) {
    Screen& s = ui.screen;
    for (const MenuRow& row : menu.rows) {
        gotoXY(s, 1, row.line);
        if (row.centred)
            writeCentred(ui, row.label);
        else
            writeLabel(ui, menu, row);
        if (row.value.empty()) continue;
        if (row.valueActive) setTextColour(s, menu.activeColour);
        writeText(s, row.value);
        setTextColour(s, menu.textColour);
    }
}

std::uint8_t clickedMenuKey(const Ui& ui, const Menu& menu, int column, int row) {
    if (column < menu.firstClickColumn || column > menu.lastClickColumn) return 0;
    // Window line 1 is the window's top screen row, counted from 1.
    const int line = row + 2 - ui.screen.window.top;
    for (const MenuRow& r : menu.rows)
        if (r.line == line && r.key != 0) return r.key;
    return 0;
}

MenuKey waitForMenuChoice(Ui& ui, const Menu& menu, std::uint8_t rightKey) {
    return waitForMenuKey(
        ui, [&ui, &menu](int column, int row) { return clickedMenuKey(ui, menu, column, row); },
        rightKey);
}

}  // namespace rz
